#include "game_build.h"

#include "host_game.h"
#include "plugin_log.h"

namespace {

// Where the game build leads a call: a known function, or any executable code of the game.
constexpr std::uintptr_t AnyGameCode = 0;

std::uintptr_t GameTargetOf(std::uintptr_t site) {
  return site == HostPipelineSetupCallSite ? AnyGameCode : HostRasterCreateAddress;
}

unsigned AsNumber(std::uintptr_t address) {
  return static_cast<unsigned>(address);
}

}  // namespace

bool CallIsRedirectable(std::uintptr_t site, const CallReading& call, char (&why)[CallJudgementLength]) {
  const std::uintptr_t instruction = site - 1;
  const int size = static_cast<int>(CallJudgementLength);
  if (!call.readable) {
    FormatText(why, size, "the code at 0x%06X cannot be read", AsNumber(instruction));
    return false;
  }
  if (!InGameImage(site) || !IsExecutableMemory(site)) {
    FormatText(why, size, "0x%06X is not in the game's code", AsNumber(instruction));
    return false;
  }
  if (!call.isCall) {
    FormatText(why, size, "no call instruction at 0x%06X", AsNumber(instruction));
    return false;
  }
  const bool executable = IsExecutableMemory(call.target);
  if (executable && !InGameImage(call.target)) return true;  // another plug-in's hook or a trampoline
  const std::uintptr_t gameTarget = GameTargetOf(site);
  if (gameTarget == AnyGameCode) {
    if (executable) return true;
    FormatText(why, size, "the call at 0x%06X reaches 0x%06X, which is not executable code",
               AsNumber(instruction), AsNumber(call.target));
    return false;
  }
  if (call.target == gameTarget) return true;
  FormatText(why, size, "the call at 0x%06X reaches 0x%06X, not the game's raster creation (0x%06X)",
             AsNumber(instruction), AsNumber(call.target), AsNumber(gameTarget));
  return false;
}

bool RecogniseGameBuild() {
  bool recognised = true;
  const auto judge = [&recognised](std::uintptr_t site) {
    char why[CallJudgementLength];
    if (CallIsRedirectable(site, ReadCallAt(site), why)) return;
    LogLine("game build not recognised: %s; nothing changed", why);
    recognised = false;
  };
  judge(HostPipelineSetupCallSite);
  for (std::uintptr_t site : HostShadowRasterCallSites) judge(site);
  return recognised;
}
