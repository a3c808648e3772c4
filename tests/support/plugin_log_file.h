// The log a plug-in writes beside its DLL, as a player would open it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The lines of `logName` in the folder `module` was loaded from, in UTF-8; the log must start with UTF-8's
// byte order mark and each line end in CR LF, as Notepad wants (a failed expectation otherwise).
std::vector<std::string> LogBeside(HMODULE module, const char* logName);

// A module as the log names it: its full path, as Windows names the loaded module, in UTF-8.
std::string LogModulePath(HMODULE module);

// An address of the game's code as the log writes it: "0x705B9B".
std::string LogAddress(std::uintptr_t address);

// The call instruction whose displacement field lies at `site`, as the log names it: its opcode's address.
std::string CallInstructionAt(std::uintptr_t site);

// What the log says of a call site: "call site 0x705B9B (shadow raster): redirected".
std::string CallSiteLine(std::uintptr_t site, const char* purpose, const std::string& outcome);

// What each log says of a call that differs from the game build's: "game build not recognised: ...".
std::string NotRecognisedLine(const std::string& why);
