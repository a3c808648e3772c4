#include "call_instruction.h"

#include <windows.h>

#include <cstring>

namespace {

// Whether the `size` bytes from `address` lie in readable, committed memory: one query per region they
// span that `known` does not already cover. `known` becomes the last region found readable.
bool IsReadableCommitted(std::uintptr_t address, std::uintptr_t size, ReadableRegion& known) {
  constexpr DWORD Readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                             PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  for (const std::uintptr_t end = address + size; address < end;) {
    if (address >= known.start && address < known.end) {
      address = known.end;
      continue;
    }
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) != sizeof region)
      return false;
    if (region.State != MEM_COMMIT || (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) ||
        !(region.Protect & Readable))
      return false;
    known.start = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
    known.end = known.start + region.RegionSize;
    address = known.end;
  }
  return true;
}

}  // namespace

CallReading ReadCallAt(std::uintptr_t site) {
  ReadableRegion known{};
  return ReadCallAt(site, known);
}

CallReading ReadCallAt(std::uintptr_t site, ReadableRegion& known) {
  CallReading call{};
  // The opcode byte and the field: five bytes that may straddle a page boundary.
  call.readable = IsReadableCommitted(site - 1, 1 + CallDisplacementSize, known);
  if (!call.readable) return call;
  call.isCall = *reinterpret_cast<const unsigned char*>(site - 1) == CallRel32Opcode;
  std::uint32_t displacement;
  std::memcpy(&displacement, reinterpret_cast<const void*>(site), sizeof displacement);
  // The displacement counts from the end of the instruction, modulo 2^32.
  call.target = static_cast<std::uint32_t>(site + CallDisplacementSize + displacement);
  return call;
}

bool IsExecutableMemory(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) != sizeof region)
    return false;
  if (region.State != MEM_COMMIT || (region.Protect & PAGE_GUARD)) return false;
  return (region.Protect &
          (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

bool IsCommittedMemory(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  return VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == sizeof region &&
         region.State == MEM_COMMIT;
}
