#include "module_folder.h"

std::string ModuleFolder(HMODULE module) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  std::string folder(path, length);
  folder.erase(folder.find_last_of("\\/") + 1);
  return folder;
}

std::string ProgramFolderFile(const char* fileName) {
  return ModuleFolder(nullptr) + fileName;
}
