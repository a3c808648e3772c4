// One copy of each plug-in acts in a process: the first to load. A later copy, whatever its file name or
// version, changes nothing, and its log names the copy that has the calls, by its full path, so that the
// player can find it and remove one of them. DllMain calls of all copies come one at a time, under the
// loader lock, so the record needs no lock of its own.
#pragma once

#include <windows.h>

// At process attach: finds the process's record of this plug-in (copy_claim_record.h), making it when this
// is the first copy. Without a record (Windows refused it), the copy acts, as it would alone.
void OpenCopyClaim(HMODULE module, const char* pluginName);

// Whether this copy acts, asked at process attach and at every thread start and end. The first copy to ask
// takes the record. A later one logs which copy has the calls, again only when that changes; when the copy
// that had them unloaded (one that redirected nothing is not pinned and may be unloaded), the next to ask
// acts from then on.
bool ActsForThisProcess();

// At process detach: the record no longer names this copy, which is on its way out of memory.
void CloseCopyClaim();
