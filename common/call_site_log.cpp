#include "call_site_log.h"

#include <windows.h>

#include <cstring>

#include "plugin_log.h"

namespace {

// DllMain, the only caller, runs under the loader lock.

struct LoggedSite {
  std::uintptr_t site;
  char outcome[CallSiteOutcomeLength];
};
LoggedSite gLoggedSites[MostCallSites];
int gLoggedSiteCount = 0;

// The site's entry, a new one the first time; null when the table is full.
LoggedSite* EntryOf(std::uintptr_t site, bool& isNew) {
  isNew = false;
  for (int i = 0; i < gLoggedSiteCount; ++i) {
    if (gLoggedSites[i].site == site) return &gLoggedSites[i];
  }
  if (gLoggedSiteCount == MostCallSites) return nullptr;
  isNew = true;
  gLoggedSites[gLoggedSiteCount].site = site;
  return &gLoggedSites[gLoggedSiteCount++];
}

}  // namespace

void LogCallSite(std::uintptr_t site, const char* purpose, const char* outcome) {
  bool isNew;
  LoggedSite* entry = EntryOf(site, isNew);
  if (!entry || (!isNew && std::strncmp(entry->outcome, outcome, CallSiteOutcomeLength - 1) == 0)) return;
  lstrcpynA(entry->outcome, outcome, CallSiteOutcomeLength);
  LogLine("call site 0x%06X (%s): %s", static_cast<unsigned>(site), purpose, outcome);
}
