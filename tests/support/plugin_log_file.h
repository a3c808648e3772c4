// The log a plug-in writes beside its DLL, as a player would open it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The lines of `logName` in the folder `module` was loaded from; each line must end in CR LF, as Notepad
// wants (a failed expectation otherwise).
std::vector<std::string> LogBeside(HMODULE module, const char* logName);
