#pragma once

#include <cstdint>

// What became of a call site.
enum class RedirectOutcome {
  Redirected,
  NoCallInstruction,      // readable, but no relative call there
  Unreadable,             // the five bytes are not readable, committed memory
  ProtectionUnchangeable  // the page protection could not be made writable
};

// Makes the game's relative call whose 4-byte displacement field starts at `site` reach `hook` instead,
// by storing hook - (site + 4). Does nothing unless the byte before the site is a call opcode in readable,
// committed memory: whether the call is the game build's is judged before (game_build.h), but the bytes
// are read again at the moment of the write. Once a call is redirected, the module holding the hook is
// pinned: the game may call it until the process ends.
RedirectOutcome RedirectHostCall(std::uintptr_t site, const void* hook);
