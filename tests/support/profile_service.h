// What Windows' profile service reads from an ini file, asked by a test at run time: an expectation about
// an odd value holds on the system the test runs on, never pins what only one system reads.
#pragma once

#include <string>

// The size the game's shadow rasters get where the ini gives none.
constexpr int DefaultShadowSize = 128;

// The size the game's shadow rasters get from `iniFile` (relative to the working directory): res of
// [pedshadows] as the service reads it, or 128 where that is 0 or less.
int ShadowSizeTheServiceReads(const char* iniFile);

// What the service reads as res of [pedshadows] from a file that holds `value` there; asked of a file of its
// own in the working directory, so the game's ini is left as it is.
int ServiceReadingOf(const std::string& value);

// The text the service reads as res of [pedshadows] from a file that holds `value` there, in UTF-8, asked
// as ServiceReadingOf asks; empty where it finds no text.
std::string ServiceTextOf(const std::string& value);
