// What became of each call site, for the plug-in's log. DllMain looks at its sites again at every thread
// start and end; the log tells of a site once, and again only when what it has to say changes.
#pragma once

#include <cstdint>

// Each plug-in redirects a handful of calls; what it keeps per site has room for this many.
constexpr int MostCallSites = 8;

// Room for what the log says of a site, after its address and purpose: a module's full path in UTF-8 with
// a few words around it.
constexpr int CallSiteOutcomeLength = 1024;

// `purpose` says what the game calls there, for the player: "pipeline set-up", "shadow raster".
void LogCallSite(std::uintptr_t site, const char* purpose, const char* outcome);
