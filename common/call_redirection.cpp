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
void DescribeCodeAt(std::uintptr_t address, char* text, int size) {
  HMODULE module;
  char path[MAX_PATH];
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(address), &module) ||
      GetModuleFileNameA(module, path, MAX_PATH) == 0) {
    lstrcpynA(text, "code outside any module", size);
    return;
  }
  const char* name = path;
  for (const char* at = path; *at; ++at) {
    if (*at == '\\' || *at == '/') name = at + 1;
  }
  lstrcpynA(text, name, size);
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

}  // namespace

void KeepCallRedirected(std::uintptr_t site, const char* purpose, const void* hook) {
  const CallReading call = ReadCallAt(site);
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
    char before[MAX_PATH];
    DescribeCodeAt(call.target, before, MAX_PATH);
    FormatText(outcome, CallSiteOutcomeLength, "redirected; it reached %s before", before);
    LogCallSite(site, purpose, outcome);
    return;
  }
  LogCallSite(site, purpose, OutcomeText(result));
}
