#include "call_site_log.h"

#include "plugin_log.h"

namespace {

// Each plug-in has a handful of sites; DllMain, the only caller, runs under the loader lock.
constexpr int MostSites = 8;

struct LoggedSite {
  std::uintptr_t site;
  RedirectOutcome outcome;
};
LoggedSite gLoggedSites[MostSites];
int gLoggedSiteCount = 0;

const char* OutcomeText(RedirectOutcome outcome) {
  switch (outcome) {
    case RedirectOutcome::Redirected:
      return "redirected";
    case RedirectOutcome::NoCallInstruction:
      return "left untouched: no call instruction there, probably another game build";
    case RedirectOutcome::Unreadable:
      return "left untouched: its memory cannot be read, probably another game build";
    case RedirectOutcome::ProtectionUnchangeable:
      return "left untouched: its memory protection could not be changed";
  }
  return "left untouched";
}

// The site's entry, a new one the first time; null when the table is full.
LoggedSite* EntryOf(std::uintptr_t site, bool& isNew) {
  isNew = false;
  for (int i = 0; i < gLoggedSiteCount; ++i) {
    if (gLoggedSites[i].site == site) return &gLoggedSites[i];
  }
  if (gLoggedSiteCount == MostSites) return nullptr;
  isNew = true;
  gLoggedSites[gLoggedSiteCount] = {site, RedirectOutcome::Redirected};
  return &gLoggedSites[gLoggedSiteCount++];
}

}  // namespace

void LogCallSite(std::uintptr_t site, const char* purpose, RedirectOutcome outcome) {
  bool isNew;
  LoggedSite* entry = EntryOf(site, isNew);
  if (!entry || (!isNew && entry->outcome == outcome)) return;
  entry->outcome = outcome;
  LogLine("call site 0x%06X (%s): %s", static_cast<unsigned>(site), purpose, OutcomeText(outcome));
}
