#include "game_code.h"

#include <cstring>

#include "game_memory.h"
#include "x86_code.h"

std::uintptr_t CallTarget(std::uintptr_t site) {
  std::uint32_t displacement;
  std::memcpy(&displacement, reinterpret_cast<const void*>(site), sizeof displacement);
  // The target is relative to the end of the 4-byte field. A field at 0x5D9FEA holding 0x10 gives
  // 0x5D9FEE + 0x10 = 0x5D9FFE. Holding 0xFFFFFFF0 (-16), the 32-bit cast wraps the sum to
  // 0x5D9FDE.
  return static_cast<std::uint32_t>(site + sizeof displacement + displacement);
}

namespace {

// Makes `size` bytes at `at` writable, keeping execute permission for threads running there, has `write`
// write them, and puts the protection back.
template <typename Write>
void WriteGameCode(std::uintptr_t at, std::size_t size, Write write) {
  DWORD previous;
  // previous receives the protection in force, which the second call puts back.
  VirtualProtect(reinterpret_cast<void*>(at), size, PAGE_EXECUTE_READWRITE, &previous);
  write(reinterpret_cast<void*>(at));
  DWORD scratch;
  VirtualProtect(reinterpret_cast<void*>(at), size, previous, &scratch);
  FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<void*>(at), size);
}

}  // namespace

void PatchGameCode(std::uintptr_t at, const std::vector<std::uint8_t>& bytes) {
  WriteGameCode(at, bytes.size(), [&](void* code) { std::memcpy(code, bytes.data(), bytes.size()); });
}

void RetargetCall(std::uintptr_t site, std::uintptr_t target) {
  const std::uint32_t displacement = Rel32Displacement(site, target);
  // One 4-byte store: a thread executing the call meanwhile sees the old target or the new one.
  WriteGameCode(site, sizeof displacement,
                [&](void* field) { std::memcpy(field, &displacement, sizeof displacement); });
}

bool operator==(const ProtectionRange& left, const ProtectionRange& right) {
  return left.start == right.start && left.size == right.size && left.protection == right.protection;
}

GameCodeSnapshot SnapshotGameCode() {
  GameCodeSnapshot snapshot;
  const auto* code = reinterpret_cast<const std::uint8_t*>(GameCodeStart);
  snapshot.bytes.assign(code, code + (GameCodeEnd - GameCodeStart));
  for (std::uintptr_t address = GameCodeStart; address < GameCodeEnd;) {
    MEMORY_BASIC_INFORMATION region;
    // A region runs from the page holding address for as long as its attributes stay the same.
    // Stepping to its end visits each range once, and the last one may reach past GameCodeEnd.
    VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(region.BaseAddress);
    snapshot.protections.push_back({start, region.RegionSize, region.Protect});
    address = start + region.RegionSize;
  }
  return snapshot;
}

std::vector<std::uintptr_t> ChangedCodeBytes(const GameCodeSnapshot& before, const GameCodeSnapshot& after) {
  std::vector<std::uintptr_t> changed;
  for (std::size_t i = 0; i < before.bytes.size(); ++i) {
    // Both snapshots copy the same range, so index i is the byte at GameCodeStart + i.
    if (before.bytes[i] != after.bytes[i]) changed.push_back(GameCodeStart + i);
  }
  return changed;
}
