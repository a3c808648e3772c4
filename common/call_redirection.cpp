#include "call_redirection.h"

#include <windows.h>

#include <cstring>

#include "call_instruction.h"
#include "call_site_log.h"
#include "game_build.h"
#include "game_image.h"
#include "plugin_log.h"
#include "redirect_host_call.h"

namespace {

// The full path of the module holding `address`, so that a player can find it and remove it, or what the
// player can be told of code outside any.
Utf8Text DescribeCodeAt(std::uintptr_t address) {
  HMODULE module;
  // The module's reference count stays as it was: the other plug-in must still unload when its loader
  // frees it.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(address), &module)) {
    return InUtf8(L"code outside any module");
  }
  const Utf8Text path = ModulePathInUtf8(module);
  return path.text[0] ? path : InUtf8(L"code outside any module");
}

// What the plug-in did with a call that another plug-in or hooking library took. A taker that takes the
// call back from the plug-in (at each of its own thread notifications, say) would otherwise trade it with
// the plug-in at every thread start and end for as long as the game runs: once the plug-in has taken a call
// back from some code and finds it taken by that same code again, the call is left to it.
// Only DllMain reads and writes these, under the loader lock.
struct TakenCall {
  std::uintptr_t site;
  std::uintptr_t takenBackFrom;  // the code the plug-in last took the call back from; 0: none yet
  bool leftToTaker;
};
TakenCall gTakenCalls[MostCallSites];
int gTakenCallCount = 0;

// The site's record, a new one the first time; null when the table is full.
TakenCall* TakenCallAt(std::uintptr_t site) {
  for (int i = 0; i < gTakenCallCount; ++i) {
    if (gTakenCalls[i].site == site) return &gTakenCalls[i];
  }
  if (gTakenCallCount == MostCallSites) return nullptr;
  gTakenCalls[gTakenCallCount] = {site, 0, false};
  return &gTakenCalls[gTakenCallCount++];
}

const char* OutcomeText(RedirectOutcome outcome) {
  switch (outcome) {
    case RedirectOutcome::Redirected:
      return "redirected";
    case RedirectOutcome::NoCallInstruction:
      return "left untouched: no call instruction there";
    case RedirectOutcome::Unreadable:
      return "left untouched: its memory cannot be read";
    case RedirectOutcome::ProtectionUnchangeable:
      return "left untouched: its memory protection could not be changed";
  }
  return "left untouched";
}

void KeepCallRedirected(std::uintptr_t site, const CallReading& call, const char* purpose, const void* hook) {
  TakenCall* taken = TakenCallAt(site);
  if (taken && taken->leftToTaker) return;
  if (call.readable && call.isCall && call.target == reinterpret_cast<std::uintptr_t>(hook)) return;

  char outcome[CallSiteOutcomeLength];
  char why[CallJudgementLength];
  if (!CallIsRedirectable(site, call, why)) {
    FormatText(outcome, CallSiteOutcomeLength, "left untouched: %s", why);
    LogCallSite(site, purpose, outcome);
    return;
  }
  // Code outside the game's image that the call reaches is another plug-in's or a hooking library's.
  const bool takenByOther = !InGameImage(call.target);
  if (takenByOther && taken && taken->takenBackFrom == call.target) {
    taken->leftToTaker = true;
    FormatText(outcome, CallSiteOutcomeLength, "left to %s, which takes it back",
               DescribeCodeAt(call.target).text);
    LogCallSite(site, purpose, outcome);
    return;
  }
  const RedirectOutcome result = RedirectHostCall(site, hook);
  if (result == RedirectOutcome::Redirected && takenByOther) {
    if (taken) taken->takenBackFrom = call.target;
    FormatText(outcome, CallSiteOutcomeLength, "redirected; it reached %s before",
               DescribeCodeAt(call.target).text);
    LogCallSite(site, purpose, outcome);
    return;
  }
  LogCallSite(site, purpose, OutcomeText(result));
}

}  // namespace

void KeepCallsRedirected(const std::uintptr_t* sites, int count, const char* purpose, const void* hook) {
  ReadableRegion known{};
  for (int i = 0; i < count; ++i) KeepCallRedirected(sites[i], ReadCallAt(sites[i], known), purpose, hook);
}
