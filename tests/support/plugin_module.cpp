#include "plugin_module.h"

#include <winternl.h>

#include <filesystem>
#include <vector>

#include "module_folder.h"

namespace {

struct Instance {
  HMODULE module;
  std::filesystem::path path;
};
std::vector<Instance> gLoadedInstances;

const IMAGE_NT_HEADERS* ImageHeaders(HMODULE module) {
  const auto base = reinterpret_cast<std::uintptr_t>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
}

// The loader calls a module's entry point from its own record of the module; with the record's entry point
// cleared it calls nothing more for that module (thread attach and detach, process detach). The module's
// code stays as it is: rewriting code that ran is what qemu's emulation handles worst.
void ForgetEntryPoint(HMODULE module) {
  PROCESS_BASIC_INFORMATION process{};
  if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process,
                                nullptr) != 0) {
    return;
  }
  LIST_ENTRY* modules = &process.PebBaseAddress->Ldr->InMemoryOrderModuleList;
  for (LIST_ENTRY* link = modules->Flink; link != modules; link = link->Flink) {
    LDR_DATA_TABLE_ENTRY* entry = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
    // winternl.h leaves the record's fields after DllBase unnamed: EntryPoint, then SizeOfImage.
    if (entry->DllBase == module) entry->Reserved3[0] = nullptr;
  }
}

}  // namespace

std::filesystem::path FreshInstanceFolder() {
  static int folders = 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("plugin-instance-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++folders));
  // An earlier process with the same id may have left the folder; this one starts empty.
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return folder;
}

HMODULE LoadInstanceAs(const char* fileName, const std::filesystem::path& copyPath) {
  std::error_code error;
  std::filesystem::create_directories(copyPath.parent_path(), error);
  if (error || !std::filesystem::copy_file(ProgramFolderFile(fileName), copyPath,
                                           std::filesystem::copy_options::overwrite_existing, error)) {
    return nullptr;
  }
  HMODULE module = LoadLibraryW(copyPath.c_str());
  if (module) gLoadedInstances.push_back({module, copyPath});
  return module;
}

HMODULE LoadFreshInstance(const char* fileName) {
  return LoadInstanceAs(fileName, FreshInstanceFolder() / fileName);
}

void OccupyPreferredBase() {
  if (!ModuleAt(PluginPreferredBase)) LoadFreshInstance("base_squatter.dll");
}

void RetireLoadedInstances() {
  for (const Instance& instance : gLoadedInstances) {
    // A test may have unloaded an instance that did not pin itself; its address may hold another by now.
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(instance.module, path, MAX_PATH);
    if (length > 0 && lstrcmpiW(path, instance.path.c_str()) == 0) ForgetEntryPoint(instance.module);
  }
  gLoadedInstances.clear();
}

bool ModuleContains(HMODULE module, std::uintptr_t address) {
  const auto base = reinterpret_cast<std::uintptr_t>(module);
  return address >= base && address < base + ImageHeaders(module)->OptionalHeader.SizeOfImage;
}

HMODULE ModuleAt(std::uintptr_t address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(address), &module);
  return module;
}
