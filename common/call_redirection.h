// Keeps some of the game's calls redirected to a hook of the plug-in. DllMain calls it at process attach,
// once the game build is recognised, and again at every thread start and end.
#pragma once

#include <cstdint>

// A call that already reaches `hook` is left alone: no protection change, no write, while game threads
// may be running that code. A call that another plug-in or hooking library led elsewhere is redirected
// again, since the game's call can reach only one function, and the log names what it reached before; but
// a call taken back once from some code and taken by that same code again (any code of the same DLL, or of
// the same memory a hooking library allocated) is left to it for good, logged once, so that the two do not
// trade it at every thread start and end; so is a call that eight takers in turn took. A call that no
// longer looks like the game's is left untouched and logged.
// The calls at `sites` all go to `hook`; `purpose` names what the game calls there, for the log.
void KeepCallsRedirected(const std::uintptr_t* sites, int count, const char* purpose, const void* hook);
