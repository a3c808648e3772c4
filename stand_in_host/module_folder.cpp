/*
 * Gets a module's folder from its Windows file name and joins file names onto the program's
 * folder.
 */
#include "module_folder.h"

std::filesystem::path ModuleFolder(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::filesystem::path(std::wstring(path, length)).parent_path();
}

std::filesystem::path ProgramFolderFile(const char* fileName) {
  return ModuleFolder(nullptr) / fileName;
}
