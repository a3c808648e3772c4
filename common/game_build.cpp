#include "game_build.h"

#include <cstring>

#include "game_image.h"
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

constexpr int JudgedCalls = 1 + HostShadowRasterCallSiteCount;

// How the six calls differ from the game build's: one judgement per call that differs.
struct Verdict {
  int differing;
  char why[JudgedCalls][CallJudgementLength];
};

bool SameVerdict(const Verdict& a, const Verdict& b) {
  if (a.differing != b.differing) return false;
  for (int i = 0; i < a.differing; ++i) {
    if (std::strcmp(a.why[i], b.why[i]) != 0) return false;
  }
  return true;
}

// Only DllMain reads and writes these, under the loader lock.
bool gRecognised = false;
Verdict gLoggedVerdict;

void JudgeCall(std::uintptr_t site, Verdict& verdict) {
  if (CallIsRedirectable(site, ReadCallAt(site), verdict.why[verdict.differing])) return;
  ++verdict.differing;
}

const char* MomentOf(DWORD reason) {
  return reason == DLL_THREAD_ATTACH ? "a thread start" : "a thread end";
}

}  // namespace

bool CallIsRedirectable(std::uintptr_t site, const CallReading& call, char (&why)[CallJudgementLength]) {
  const std::uintptr_t instruction = site - 1;
  const int size = static_cast<int>(CallJudgementLength);
  if (!call.readable) {
    FormatText(why, size, "the code at 0x%06X cannot be read", AsNumber(instruction));
    return false;
  }
  if (!IsGameCode(site)) {
    FormatText(why, size, "0x%06X is not in the game's code", AsNumber(instruction));
    return false;
  }
  if (!call.isCall) {
    FormatText(why, size, "no call instruction at 0x%06X", AsNumber(instruction));
    return false;
  }
  // Another plug-in's hook or a hooking library's trampoline, executable or not: a 32-bit game built
  // without the NX flag runs with DEP off on client Windows, and older hooks often lie in read-write memory.
  if (!InGameImage(call.target) && IsCommittedMemory(call.target)) return true;
  const std::uintptr_t gameTarget = GameTargetOf(site);
  if (gameTarget == AnyGameCode) {
    if (IsGameCode(call.target)) return true;
    FormatText(why, size, "the call at 0x%06X reaches 0x%06X, which is not executable code",
               AsNumber(instruction), AsNumber(call.target));
    return false;
  }
  if (call.target == gameTarget) return true;
  FormatText(why, size, "the call at 0x%06X reaches 0x%06X, not the game's raster creation (0x%06X)",
             AsNumber(instruction), AsNumber(call.target), AsNumber(gameTarget));
  return false;
}

bool GameBuildRecognised(DWORD reason) {
  if (gRecognised) return true;
  Verdict verdict{};
  JudgeCall(HostPipelineSetupCallSite, verdict);
  for (std::uintptr_t site : HostShadowRasterCallSites) JudgeCall(site, verdict);
  gRecognised = verdict.differing == 0;
  if (gRecognised) {
    if (reason != DLL_PROCESS_ATTACH)
      LogLine("game build recognised at %s; redirecting its calls now", MomentOf(reason));
  } else if (!SameVerdict(verdict, gLoggedVerdict)) {
    for (int i = 0; i < verdict.differing; ++i)
      LogLine("game build not recognised: %s; nothing changed", verdict.why[i]);
    gLoggedVerdict = verdict;
  }
  return gRecognised;
}
