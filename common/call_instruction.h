// Reading a relative call instruction of the game's code without trusting that it is there: the bytes may
// belong to another game build, or to no mapped memory at all.
#pragma once

#include <cstdint>

constexpr unsigned char CallRel32Opcode = 0xE8;
constexpr std::uintptr_t CallDisplacementSize = 4;

// The call whose displacement field starts at `site`, as it stands now.
struct CallReading {
  bool readable;          // the opcode byte and the field lie in readable, committed memory
  bool isCall;            // the byte before the field is a relative call's opcode
  std::uintptr_t target;  // where the call leads; meaningful only for a readable call
};
CallReading ReadCallAt(std::uintptr_t site);

// A region of memory found readable a moment ago. Calls read one after another share it, so that those in
// one region cost one VirtualQuery, at every thread start and end; it is not kept past that moment, since
// another module may change the protection any time.
struct ReadableRegion {
  std::uintptr_t start;
  std::uintptr_t end;
};
CallReading ReadCallAt(std::uintptr_t site, ReadableRegion& known);

// Whether `address` lies in committed memory that may be executed.
bool IsExecutableMemory(std::uintptr_t address);

// Whether `address` lies in committed memory, whatever its protection.
bool IsCommittedMemory(std::uintptr_t address);
