/*
 * Finds a module's record in the loader's in-memory-order module list, reached through the process
 * environment block. It then reads or overwrites the entry-point field the loader keeps in that
 * record.
 */
#include "loader_entry_point.h"

#include <winternl.h>

namespace {

// The loader's record of `module`, or null.
LDR_DATA_TABLE_ENTRY* LoaderRecord(HMODULE module) {
  PROCESS_BASIC_INFORMATION process{};
  // If the query fails, reading gives null and setting changes nothing.
  if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process,
                                nullptr) != 0) {
    return nullptr;
  }
  LIST_ENTRY* modules = &process.PebBaseAddress->Ldr->InMemoryOrderModuleList;
  for (LIST_ENTRY* link = modules->Flink; link != modules; link = link->Flink) {
    LDR_DATA_TABLE_ENTRY* entry = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
    // Records are matched by base address, the value an HMODULE holds.
    if (entry->DllBase == module) return entry;
  }
  return nullptr;
}

}  // namespace

// winternl.h leaves the record's fields after DllBase unnamed: EntryPoint, then SizeOfImage.
void* LoaderEntryPoint(HMODULE module) {
  LDR_DATA_TABLE_ENTRY* record = LoaderRecord(module);
  return record ? record->Reserved3[0] : nullptr;
}

void SetLoaderEntryPoint(HMODULE module, void* entryPoint) {
  if (LDR_DATA_TABLE_ENTRY* record = LoaderRecord(module)) record->Reserved3[0] = entryPoint;
}
