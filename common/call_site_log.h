// What became of each call site, for the plug-in's log. DllMain redirects its sites again at every thread
// start and end; the log tells of a site once, and again only when its outcome changes.
#pragma once

#include <cstdint>

#include "redirect_host_call.h"

// `purpose` says what the game calls there, for the player: "pipeline set-up", "shadow raster".
void LogCallSite(std::uintptr_t site, const char* purpose, RedirectOutcome outcome);
