// What the plug-ins add to each thread the game starts and ends: Windows calls every loaded DLL's entry
// point at both, and the plug-ins do their work there.
#pragma once

#include <windows.h>

#include <vector>

// Prints the time of one thread start and end with the plug-ins' entry points called, against the same
// without them, alternating in one run so that both see the same process.
void ReportThreadStartCost(const std::vector<HMODULE>& plugins);
