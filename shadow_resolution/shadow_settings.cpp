#include "shadow_settings.h"

#include <windows.h>

#include <cstring>

#include "plugin_log.h"

namespace {

constexpr char SettingsFile[] = ".//extra_resources//orv_shadows.ini";
constexpr char SettingsSection[] = "pedshadows";
constexpr char ResolutionKey[] = "res";
constexpr int DefaultResolution = 128;

// What the profile service hands back for a key that is not there; no ini line can hold it.
constexpr char MissingValue[] = "\x01";

constexpr int MostLineLength = 2 * MAX_PATH;

// The last line logged about the size: DllMain reads the file at every thread start and end, and the log
// tells of a change only. DllMain alone writes it, under the loader lock.
char gLoggedSetting[MostLineLength];

// Room for the section names of any ini a player may keep; DllMain alone reads into it, under the loader
// lock, so it can be static.
char gSectionNames[32768];

bool HasSection() {
  const DWORD length = GetPrivateProfileSectionNamesA(gSectionNames, sizeof gSectionNames, SettingsFile);
  for (const char* name = gSectionNames; name < gSectionNames + length && *name;
       name += std::strlen(name) + 1) {
    if (lstrcmpiA(name, SettingsSection) == 0) return true;
  }
  return false;
}

// The size in force and where it comes from, in the words of the log.
void DescribeSetting(int read, int resolution, char* line) {
  const GameFolderPath file = FullGamePath(SettingsFile);
  char value[64];
  GetPrivateProfileStringA(SettingsSection, ResolutionKey, MissingValue, value, sizeof value, SettingsFile);
  // The profile service answers the default for an empty value as for a missing key, so a value counts as
  // read from the file only when there is one.
  if (std::strcmp(value, MissingValue) != 0) {
    if (value[0] != '\0' && read > 0) {
      FormatText(line, MostLineLength, "shadow size %d, from %s", resolution, file.text);
    } else {
      FormatText(line, MostLineLength,
                 "shadow size %d, the default: %s=\"%s\" in %s is not a positive number", resolution,
                 ResolutionKey, value, file.text);
    }
  } else if (GetFileAttributesA(SettingsFile) == INVALID_FILE_ATTRIBUTES) {
    FormatText(line, MostLineLength, "shadow size %d, the default: %s not found", resolution, file.text);
  } else if (!HasSection()) {
    FormatText(line, MostLineLength, "shadow size %d, the default: no [%s] section in %s", resolution,
               SettingsSection, file.text);
  } else {
    FormatText(line, MostLineLength, "shadow size %d, the default: no %s= in [%s] of %s", resolution,
               ResolutionKey, SettingsSection, file.text);
  }
}

}  // namespace

std::atomic<int> ShadowResolution{DefaultResolution};

void LoadShadowSettings() {
  const int read = static_cast<int>(
      GetPrivateProfileIntA(SettingsSection, ResolutionKey, DefaultResolution, SettingsFile));
  // A typo such as "0" or "-512" must not reach the game's raster creation as a size.
  const int resolution = read > 0 ? read : DefaultResolution;
  ShadowResolution.store(resolution, std::memory_order_relaxed);

  char line[MostLineLength];
  DescribeSetting(read, resolution, line);
  if (std::strcmp(line, gLoggedSetting) == 0) return;
  std::memcpy(gLoggedSetting, line, sizeof line);
  LogLine("%s", line);
}
