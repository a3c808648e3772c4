// Whether this process is the game build the plug-ins are made for, judged by the six calls they redirect
// before either writes a byte: in another build, the bytes at those addresses belong to other code, and a
// call rewritten there would bring some other function's arguments to a hook.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "call_instruction.h"

// Room for one judgement in the log's words.
constexpr std::size_t CallJudgementLength = 160;

// Whether the call at `site`, as `call` read it, is one the plug-ins may redirect: a call in the game's code
// that leads where the game build leads it (for a shadow site, the game's raster creation; for the set-up
// site, executable code of the game), or that another plug-in or hooking library has already led into
// committed memory outside the game's image. When it is not, `why` says how it differs.
bool CallIsRedirectable(std::uintptr_t site, const CallReading& call, char (&why)[CallJudgementLength]);

// Whether the game build is recognised, for DllMain with its reason code. Judged at process attach and,
// until all six calls match, again at every thread start and end: a copy protection may decrypt the game's
// code only after the loader has loaded the plug-ins. Once recognised it stays so. The log tells each
// verdict that differs from the one it told last, and when the build became recognised.
bool GameBuildRecognised(DWORD reason);
