#include "stand_in_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game_device.h"
#include "game_layout.h"
#include "game_memory.h"
#include "game_textures.h"
#include "host_call_trace.h"
#include "host_functions.h"
#include "x86_code.h"

extern "C" char gameArea[];
extern "C" char gameGlobals[];

namespace {

// The game area as StartStandInHost laid it out: code, call sites and zeroed globals.
std::vector<std::uint8_t> gPristineGameArea;

// The image's header page as loaded, and its protection: a test may erase it, or make it unreadable, as a
// copy protection does.
std::vector<std::uint8_t> gPristineHeader;
// The header's protection, put back after ResetStandInHost rewrites the header.
DWORD gHeaderProtection = 0;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "stand-in host: %s\n", what);
  std::abort();
}

void ProtectGameArea(DWORD protection, std::uintptr_t start, std::uintptr_t end) {
  DWORD previous;
  if (!VirtualProtect(reinterpret_cast<void*>(start), end - start, protection, &previous)) {
    Fail("cannot change the protection of the game area");
  }
}

}  // namespace

void StartStandInHost() {
  if (reinterpret_cast<std::uintptr_t>(gameArea) != GameAreaStart) {
    Fail("the game area is not at 0x401000: the stand-in host was linked without its linker script");
  }
  if (reinterpret_cast<std::uintptr_t>(gameGlobals) != GameCodeEnd) {
    Fail("the game's globals do not follow its code: the stand-in host was linked without its linker script");
  }
  const auto* header = reinterpret_cast<const std::uint8_t*>(GameImageStart);
  // The header page runs from the image start up to the game area.
  gPristineHeader.assign(header, header + (GameAreaStart - GameImageStart));
  MEMORY_BASIC_INFORMATION region;
  VirtualQuery(header, &region, sizeof region);
  gHeaderProtection = region.Protect;
  InstallHostFunctions();
  WriteCallSiteThunk(GamePipelineSetupCallSite, reinterpret_cast<std::uintptr_t>(&GamePipelineSetup));
  for (std::uintptr_t site : GameShadowRasterCallSites) WriteCallSiteThunk(site, GameShadowRasterCallTarget);
  const auto* area = reinterpret_cast<const std::uint8_t*>(GameAreaStart);
  // Snapshot taken after the jumps and thunks are written, so a reset restores them too.
  gPristineGameArea.assign(area, area + (GameAreaEnd - GameAreaStart));

  ProtectGameArea(PAGE_EXECUTE_READ, GameCodeStart, GameCodeEnd);
  FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<void*>(GameCodeStart),
                        GameCodeEnd - GameCodeStart);
}

void ResetStandInHost() {
  // Rewriting the header needs write access first; its saved protection is put back after the
  // copy.
  ProtectGameArea(PAGE_READWRITE, GameImageStart, GameAreaStart);
  std::memcpy(reinterpret_cast<void*>(GameImageStart), gPristineHeader.data(), gPristineHeader.size());
  ProtectGameArea(gHeaderProtection, GameImageStart, GameAreaStart);
  ProtectGameArea(PAGE_READWRITE, GameAreaStart, GameAreaEnd);
  std::memcpy(reinterpret_cast<void*>(GameAreaStart), gPristineGameArea.data(), gPristineGameArea.size());
  // The copy left the code read-write; it is made execute-read again and the instruction cache
  // flushed so the restored code runs.
  ProtectGameArea(PAGE_EXECUTE_READ, GameCodeStart, GameCodeEnd);
  FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<void*>(GameCodeStart),
                        GameCodeEnd - GameCodeStart);
  ResetHostCallTrace();
  ResetHostBehaviours();
  ResetGameDevice();
  ResetGameTextures();
}

HostCallSiteFunction HostCallSite(std::uintptr_t site) {
  return reinterpret_cast<HostCallSiteFunction>(site - CallSiteThunkLead);
}

HMODULE LoadPlugin(const char* fileName) {
  // A wide path, so a program folder named in any script still loads.
  return LoadLibraryW(ProgramFolderFile(fileName).c_str());
}
