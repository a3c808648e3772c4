/*
 * Keeps a fixed table of per-site records, filled in the order sites are first asked for and never
 * emptied. LogCallSite finds or adds a site's record through CallSiteRecordOf and writes a log
 * line only when the outcome differs from the last one logged for that site. Once the table is
 * full, new sites are neither recorded nor logged.
 */
#include "call_site_log.h"

#include <windows.h>

#include <cstring>

#include "plugin_log.h"

namespace {

// DllMain, the only user, runs under the loader lock.
CallSiteRecord gCallSites[MostCallSites];
int gCallSiteCount = 0;

}  // namespace

CallSiteRecord* CallSiteRecordOf(std::uintptr_t site) {
  for (int i = 0; i < gCallSiteCount; ++i) {
    if (gCallSites[i].site == site) return &gCallSites[i];
  }
  if (gCallSiteCount == MostCallSites) return nullptr;
  CallSiteRecord& record = gCallSites[gCallSiteCount++];
  record = CallSiteRecord{};
  record.site = site;
  return &record;
}

void LogCallSite(std::uintptr_t site, const char* purpose, const char* outcome) {
  CallSiteRecord* record = CallSiteRecordOf(site);
  // lstrcpynA keeps at most CallSiteOutcomeLength - 1 characters, so the comparison looks at that
  // many; an outcome too long to store then matches its stored prefix and is not logged again.
  if (!record || std::strncmp(record->loggedOutcome, outcome, CallSiteOutcomeLength - 1) == 0) return;
  lstrcpynA(record->loggedOutcome, outcome, CallSiteOutcomeLength);
  LogLine("call site 0x%06X (%s): %s", static_cast<unsigned>(site), purpose, outcome);
}
