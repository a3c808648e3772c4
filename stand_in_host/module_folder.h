// Where modules lie on disk. The build puts the plug-ins beside every program that loads them.
#pragma once

#include <windows.h>

#include <string>

// The folder a module was loaded from (null: the running program), with a trailing separator.
std::string ModuleFolder(HMODULE module);

// Full path of a file in the folder of the running program.
std::string ProgramFolderFile(const char* fileName);
