/*
 * Walks a loaded image's import directory, matching DLL names case-insensitively. For each
 * function imported by name, it yields the name and the address-table slot the loader bound it
 * into. ImportSlot looks one name up in that list. ReplaceImport swaps a slot's contents under a
 * temporary write permission.
 */
#include "import_slot.h"

#include <cstdint>

#include "plugin_module.h"

std::vector<ImportedFunction> ImportedFunctions(HMODULE module, const char* dll) {
  std::vector<ImportedFunction> functions;
  const auto base = reinterpret_cast<std::uintptr_t>(module);
  const IMAGE_DATA_DIRECTORY& imports =
      ImageHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // A module with no import directory yields an empty list.
  if (imports.VirtualAddress == 0) return functions;
  for (const auto* descriptor =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) continue;
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
    // The name table and the slot table run in step, and the zero entry ends both of them.
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      // Ordinal imports have no name, so their slots are never listed.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      functions.push_back(
          {reinterpret_cast<const char*>(byName->Name), reinterpret_cast<void**>(&slots->u1.Function)});
    }
  }
  return functions;
}

void** ImportSlot(HMODULE module, const char* dll, const char* function) {
  for (const ImportedFunction& imported : ImportedFunctions(module, dll)) {
    if (imported.name == function) return imported.slot;
  }
  return nullptr;
}

void* ReplaceImport(void** slot, void* replacement) {
  DWORD previous;
  // The table may be read-only once it is bound, so the old protection is restored afterwards.
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
  void* original = *slot;
  *slot = replacement;
  DWORD scratch;
  VirtualProtect(slot, sizeof *slot, previous, &scratch);
  return original;
}
