// Where modules lie on disk. The build puts the plug-ins beside every program that loads them.
#pragma once

#include <windows.h>

#include <filesystem>

// The folder a module was loaded from (null: the running program), named as Windows names it in UTF-16,
// so that a folder named in any language is found.
std::filesystem::path ModuleFolder(HMODULE module);

// Full path of a file in the folder of the running program.
std::filesystem::path ProgramFolderFile(const char* fileName);
