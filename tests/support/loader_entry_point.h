// The entry point Windows' loader calls for a loaded module (thread attach and detach, process detach),
// as the loader's own record of the module holds it.
#pragma once

#include <windows.h>

void* LoaderEntryPoint(HMODULE module);

// The loader calls `entryPoint` from now on, or nothing for the module when it is null. The module's
// code stays as it is: rewriting code that ran is what qemu's emulation handles worst.
void SetLoaderEntryPoint(HMODULE module, void* entryPoint);
