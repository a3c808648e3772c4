#include "plugin_module.h"

#include <filesystem>
#include <string>
#include <vector>

#include "copy_claim_record.h"
#include "loader_entry_point.h"
#include "module_folder.h"

namespace {

struct Instance {
  HMODULE module;
  std::filesystem::path path;
  std::string plugin;  // the plug-in's name as built: the DLL's own file name without extension
};
std::vector<Instance> gLoadedInstances;

// A new process has no copy of any plug-in yet: the record that names the copy that acts is emptied, as
// its copy's process detach would empty it.
void ReleaseCopyClaim(const std::string& plugin) {
  wchar_t name[CopyClaimNameLength];
  FormatCopyClaimName(name, plugin.c_str(), GetCurrentProcessId());
  const HANDLE claim = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
  if (!claim) return;
  auto* record = static_cast<CopyClaimRecord*>(
      MapViewOfFile(claim, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(CopyClaimRecord)));
  if (record) {
    record->owner[0] = L'\0';
    UnmapViewOfFile(record);
  }
  CloseHandle(claim);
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
  if (module) gLoadedInstances.push_back({module, copyPath, std::filesystem::path(fileName).stem().string()});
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
    if (length > 0 && lstrcmpiW(path, instance.path.c_str()) == 0)
      SetLoaderEntryPoint(instance.module, nullptr);
    ReleaseCopyClaim(instance.plugin);
  }
  gLoadedInstances.clear();
}

const IMAGE_NT_HEADERS* ImageHeaders(HMODULE module) {
  const auto base = reinterpret_cast<std::uintptr_t>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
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
