// Plug-in DLLs in a test process: fresh instances of them, and where a loaded one lies in memory.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>

// The base address both plug-ins, and base_squatter.dll, prefer.
constexpr std::uintptr_t PluginPreferredBase = PLUGIN_IMAGE_BASE;

// Loads a new instance of a DLL that lies beside the test program, as a plug-in loader would load it from
// a game folder: a copy of the DLL, under its own name, in a folder of its own below the temporary folder.
// Its globals start fresh however many instances earlier tests of the process loaded (and pinned).
// Null when the copy or the load fails.
HMODULE LoadFreshInstance(const char* fileName);

// Loads a copy of a DLL that lies beside the test program from `copyPath`, folders made on the way, as a
// plug-in loader loads a renamed DLL from a folder of its own. Null when the copy or the load fails.
HMODULE LoadInstanceAs(const char* fileName, const std::filesystem::path& copyPath);

// A new, empty folder below the temporary folder (not yet made), for an instance and whatever it writes
// beside itself.
std::filesystem::path FreshInstanceFolder();

// Makes sure the preferred base is taken, so that the next plug-in loaded is relocated: loads a fresh
// instance of base_squatter.dll unless an earlier instance of anything already lies there.
void OccupyPreferredBase();

// Stops every instance loaded so far from doing anything more when the loader calls it: a plug-in pins
// itself, so an earlier test's instance stays in the process, and its DllMain would otherwise rewrite the
// game's code again at every thread start or end of a later test. (DisableThreadLibraryCalls cannot do
// this: the loader refuses it for DLLs with static thread-local storage, which MinGW's run-time gives
// every DLL.) The loader's record of each instance loses its entry point; the instance's code is left
// alone. The process's record of which copy of each plug-in acts is emptied too, as in a new process, so
// that the next instance loaded acts.
void RetireLoadedInstances();

// The PE headers of a loaded module, as mapped.
const IMAGE_NT_HEADERS* ImageHeaders(HMODULE module);

bool ModuleContains(HMODULE module, std::uintptr_t address);

// The module that holds `address` right now, or null.
HMODULE ModuleAt(std::uintptr_t address);
