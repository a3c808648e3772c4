// Whether this process is the game build the plug-ins are made for, judged by the six calls they redirect
// before either writes a byte: in another build, the bytes at those addresses belong to other code, and a
// call rewritten there would bring some other function's arguments to a hook.
#pragma once

#include <cstddef>
#include <cstdint>

#include "call_instruction.h"

// Room for one judgement in the log's words.
constexpr std::size_t CallJudgementLength = 160;

// Whether the call at `site`, as `call` read it, is one the plug-ins may redirect: a call in the game's code
// that leads where the game build leads it (for a shadow site, the game's raster creation; for the set-up
// site, executable code of the game), or that another plug-in or hooking library has already led into
// executable memory outside the game's image. When it is not, `why` says how it differs.
bool CallIsRedirectable(std::uintptr_t site, const CallReading& call, char (&why)[CallJudgementLength]);

// Judges all six calls and logs each one that differs. Once per process: the game's code does not turn
// into another build while it runs.
bool RecogniseGameBuild();
