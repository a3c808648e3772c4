// What a plug-in keeps of each call site it redirects, across thread starts and ends: what its log said of
// the site last, so that the log tells of a site once and again only when what it has to say changes, and
// the code it took the call back from, so that it does not trade the call with that code for ever.
#pragma once

#include <cstdint>

// Each plug-in redirects a handful of calls; what it keeps per site has room for this many.
constexpr int MostCallSites = 8;

// The takers of one call the plug-in takes back from before it leaves the call to the next: a rival that
// takes the call from new memory each time would otherwise trade it with the plug-in for as long as the
// game runs.
constexpr int MostTakersTakenBackFrom = 8;

// Room for what the log says of a site, after its address and purpose: a module's full path in UTF-8 with
// a few words around it.
constexpr int CallSiteOutcomeLength = 1024;

struct CallSiteRecord {
  std::uintptr_t site;
  char loggedOutcome[CallSiteOutcomeLength];  // empty until the log first tells of the site
  // Where the code the plug-in took the call back from was allocated (a module's base, or the region a
  // hooking library allocated): any code of one taker counts as that taker.
  std::uintptr_t takers[MostTakersTakenBackFrom];
  int takerCount;
  bool leftToTaker;  // nothing is written at the site any more
};

// The site's record, empty the first time; null when the table is full. Only DllMain asks, under the
// loader lock.
CallSiteRecord* CallSiteRecordOf(std::uintptr_t site);

// `purpose` says what the game calls there, for the player: "pipeline set-up", "shadow raster".
void LogCallSite(std::uintptr_t site, const char* purpose, const char* outcome);
