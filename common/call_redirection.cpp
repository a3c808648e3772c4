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

// Where the code at `address` was allocated: a DLL's base for any of its code, the region a hooking library
// allocated for all the trampolines it makes there; the address itself when Windows does not say.
std::uintptr_t AllocationOf(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) != sizeof region ||
      !region.AllocationBase)
    return address;
  return reinterpret_cast<std::uintptr_t>(region.AllocationBase);
}

bool TookItBackFrom(const CallSiteRecord& record, std::uintptr_t taker) {
  for (int i = 0; i < record.takerCount; ++i) {
    if (record.takers[i] == taker) return true;
  }
  return false;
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

// A taker that takes the call back from the plug-in (at each of its own thread notifications, say) would
// trade it with the plug-in at every thread start and end for as long as the game runs: a call taken back
// once from some code and found taken by that same code again is left to it, and so is a call that many
// takers in turn took.
void KeepCallRedirected(std::uintptr_t site, const CallReading& call, const char* purpose, const void* hook) {
  CallSiteRecord* record = CallSiteRecordOf(site);
  if (record && record->leftToTaker) return;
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
  const std::uintptr_t taker = takenByOther ? AllocationOf(call.target) : 0;
  if (takenByOther && record) {
    if (TookItBackFrom(*record, taker)) {
      record->leftToTaker = true;
      FormatText(outcome, CallSiteOutcomeLength, "left to %s, which takes it back",
                 DescribeCodeAt(call.target).text);
      LogCallSite(site, purpose, outcome);
      return;
    }
    if (record->takerCount == MostTakersTakenBackFrom) {
      record->leftToTaker = true;
      FormatText(outcome, CallSiteOutcomeLength, "left to %s, after taking it back from %d others",
                 DescribeCodeAt(call.target).text, MostTakersTakenBackFrom);
      LogCallSite(site, purpose, outcome);
      return;
    }
  }
  const RedirectOutcome result = RedirectHostCall(site, hook);
  if (result == RedirectOutcome::Redirected && takenByOther) {
    if (record) record->takers[record->takerCount++] = taker;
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
