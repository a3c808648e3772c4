#include "shadow_settings.h"

#include <windows.h>

#include <cstring>

#include "plugin_log.h"
#include "profile_integer.h"

namespace {

constexpr char SettingsFile[] = ".//extra_resources//orv_shadows.ini";
constexpr char SettingsSection[] = "pedshadows";
constexpr char ResolutionKey[] = "res";
constexpr int DefaultResolution = 128;

// Above this the game may fail to create its shadows: graphics cards of Direct3D 9's time create textures
// of at most 4096 texels a side (the older ones 2048), and where a later card takes more, five 8192-texel
// rasters at 32 bits a texel take 1.25 GiB, more than a 32-bit game has to spare. The size is still
// passed on; the log warns.
constexpr int LargestSafeResolution = 4096;

// One read of the settings file: the size in force and every word the log says of it come from it.
struct SettingRead {
  GameFolderPath file;
  ProfileInteger setting;
};

// The read the log last told of. DllMain reads the file at every thread start and end and alone writes
// this, under the loader lock; the log tells of a change only, so its words are made only then.
SettingRead gLogged;

bool SameRead(const SettingRead& a, const SettingRead& b) {
  const int kept = a.setting.valueLength < MostValueKept ? a.setting.valueLength : MostValueKept;
  return std::strcmp(a.file.text, b.file.text) == 0 && a.setting.lookup == b.setting.lookup &&
         a.setting.number == b.setting.number && a.setting.valueLength == b.setting.valueLength &&
         std::memcmp(a.setting.value, b.setting.value, kept * sizeof(wchar_t)) == 0;
}

int ResolutionOf(const ProfileInteger& setting) {
  // "0" or "-512" must not reach the game's raster creation as a size.
  return setting.number > 0 ? setting.number : DefaultResolution;
}

// The value as the file holds it, in the log's code page, "..." marking a value cut short.
struct QuotedValue {
  char text[MostValueKept * 4 + 4];
};

QuotedValue Quoted(const ProfileInteger& setting) {
  QuotedValue quoted{};
  const int kept = setting.valueLength < MostValueKept ? setting.valueLength : MostValueKept;
  const int length = WideCharToMultiByte(CP_ACP, 0, setting.value, kept, quoted.text,
                                         static_cast<int>(sizeof quoted.text) - 4, nullptr, nullptr);
  std::strcpy(quoted.text + length, setting.valueLength > kept ? "..." : "");
  return quoted;
}

// Whether the value is just the decimal digits of the number read from it.
bool IsPlainNumber(const ProfileInteger& setting) {
  char digits[16];
  FormatText(digits, sizeof digits, "%d", setting.number);
  const int length = static_cast<int>(std::strlen(digits));
  if (setting.valueLength != length) return false;
  for (int i = 0; i < length; ++i) {
    if (setting.value[i] != static_cast<wchar_t>(digits[i])) return false;
  }
  return true;
}

void LogSetting(const SettingRead& read, int resolution) {
  const char* file = read.file.text;
  switch (read.setting.lookup) {
    case ProfileLookup::FileNotFound:
      LogLine("shadow size %d, the default: %s not found", resolution, file);
      break;
    case ProfileLookup::FileUnreadable:
      LogLine("shadow size %d, the default: %s could not be read", resolution, file);
      break;
    case ProfileLookup::NoSection:
      LogLine("shadow size %d, the default: no [%s] section in %s", resolution, SettingsSection, file);
      break;
    case ProfileLookup::NoKey:
      LogLine("shadow size %d, the default: no %s= in [%s] of %s", resolution, ResolutionKey, SettingsSection,
              file);
      break;
    case ProfileLookup::EmptyValue:
      LogLine("shadow size %d, the default: %s= in [%s] of %s has no value", resolution, ResolutionKey,
              SettingsSection, file);
      break;
    case ProfileLookup::Found:
      if (read.setting.number <= 0) {
        LogLine("shadow size %d, the default: %s=\"%s\" in %s reads as %d, not a positive size", resolution,
                ResolutionKey, Quoted(read.setting).text, file, read.setting.number);
      } else if (IsPlainNumber(read.setting)) {
        LogLine("shadow size %d, from %s", resolution, file);
      } else {
        LogLine("shadow size %d, from %s=\"%s\" in %s", resolution, ResolutionKey, Quoted(read.setting).text,
                file);
      }
      break;
  }
  if (resolution > LargestSafeResolution) {
    LogLine(
        "warning: shadow size %d is above %d, the largest many graphics cards can create; five rasters "
        "of it may not fit in the game's memory, and the game may fail to create its shadows",
        resolution, LargestSafeResolution);
  }
}

}  // namespace

std::atomic<int> ShadowResolution{DefaultResolution};

void LoadShadowSettings() {
  SettingRead read;
  read.file = FullGamePath(SettingsFile);
  read.setting = ReadProfileInteger(read.file.text, SettingsSection, ResolutionKey, DefaultResolution);
  const int resolution = ResolutionOf(read.setting);
  ShadowResolution.store(resolution, std::memory_order_relaxed);
  if (SameRead(read, gLogged)) return;
  gLogged = read;
  LogSetting(read, resolution);
}
