// The slots of a module's import address table through which its code calls imported functions: a test
// puts a counting function there to see which system calls a plug-in makes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ImportedFunction {
  std::string name;
  void** slot;
};

// Every function `module` imports by name from `dll`.
std::vector<ImportedFunction> ImportedFunctions(HMODULE module, const char* dll);

// Null when `module` does not import `function` from `dll` by name.
void** ImportSlot(HMODULE module, const char* dll, const char* function);

// Puts `replacement` into the slot, returning what it held.
void* ReplaceImport(void** slot, void* replacement);
