#include "call_redirection.h"

#include <windows.h>

#include <cstring>

#include "call_instruction.h"
#include "call_site_log.h"
#include "game_build.h"
#include "plugin_log.h"
#include "redirect_host_call.h"

namespace {

// The file name of the module holding `address`, or what the player can be told of code outside any.
Utf8Text DescribeCodeAt(std::uintptr_t address) {
  HMODULE module;
  wchar_t path[MAX_PATH];
  // The module's reference count stays as it was: the other plug-in must still unload when its loader
  // frees it.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(address), &module) ||
      GetModuleFileNameW(module, path, MAX_PATH) == 0) {
    return InUtf8(L"code outside any module");
  }
  const wchar_t* name = path;
  for (const wchar_t* at = path; *at; ++at) {
    if (*at == L'\\' || *at == L'/') name = at + 1;
  }
  return InUtf8(name);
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
  if (call.readable && call.isCall && call.target == reinterpret_cast<std::uintptr_t>(hook)) return;

  char outcome[CallSiteOutcomeLength];
  char why[CallJudgementLength];
  if (!CallIsRedirectable(site, call, why)) {
    FormatText(outcome, CallSiteOutcomeLength, "left untouched: %s", why);
    LogCallSite(site, purpose, outcome);
    return;
  }
  const RedirectOutcome result = RedirectHostCall(site, hook);
  if (result == RedirectOutcome::Redirected && !InGameImage(call.target)) {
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
