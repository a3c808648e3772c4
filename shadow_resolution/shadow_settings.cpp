#include "shadow_settings.h"

#include <windows.h>

#include <cstring>

#include "game_folder_path.h"
#include "plugin_log.h"
#include "profile_setting.h"
#include "settings_file_stamp.h"

namespace {

constexpr wchar_t SettingsFile[] = L".//extra_resources//orv_shadows.ini";
constexpr wchar_t SettingsSection[] = L"pedshadows";
constexpr wchar_t ResolutionKey[] = L"res";
constexpr int DefaultResolution = 128;

// Above this the game may fail to create its shadows: graphics cards of Direct3D 9's time create textures
// of at most 4096 texels a side (the older ones 2048), and where a later card takes more, five 8192-texel
// rasters at 32 bits a texel take 1.25 GiB, more than a 32-bit game has to spare. The size is still
// passed on; the log warns.
constexpr int LargestSafeResolution = 4096;

// A file rewritten while it was read is read again, up to this many times in all.
constexpr int MostReads = 3;

// Where the service found no section in a file saved as "UTF-8 with BOM": why, and what to do.
constexpr char ByteOrderMarkHint[] =
    ", which begins with a UTF-8 byte order mark that Windows' ini routines read as part of its first line; "
    "save it as ANSI, or begin it with a comment line";

// Room for the line that tells the size and its source: as long as the log writes a line.
constexpr int SettingLineLength = MostLogLineLength;

// What the last read was made of, and what the log last said. DllMain alone reads and writes these,
// under the loader lock.
FileStamp gReadStamp;
bool gReadStands = false;  // whether the last read stands for the file while its stamp stays the same
char gLoggedLine[SettingLineLength];

// The stamp last seen and when the plug-in first saw it, by its own clock (GetTickCount): unlike a file's
// time, which another machine's clock may have set, it tells how long the stamp has stood.
FileStamp gSeenStamp;
bool gStampSeen = false;
DWORD gSeenSince;

// The settings file last found, by its full path; empty while none was. While the working directory holds
// none, it stays the file in force.
GameFolderPath gFoundFile;

int ResolutionOf(const ProfileSetting& setting) {
  // "0" or "-512" must not reach the game's raster creation as a size.
  return setting.lookup == SettingLookup::Found && setting.number > 0 ? setting.number : DefaultResolution;
}

// The value as the service read it, "..." marking one cut short.
struct QuotedValue {
  char text[MostValueKept * 3 + 4];
};

QuotedValue Quoted(const ProfileSetting& setting) {
  QuotedValue quoted{};
  const int length = WideCharToMultiByte(CP_UTF8, 0, setting.value, -1, quoted.text,
                                         static_cast<int>(sizeof quoted.text) - 3, nullptr, nullptr);
  if (length > 0 && setting.valueCut) std::strcpy(quoted.text + length - 1, "...");
  return quoted;
}

// Whether the value is just the decimal digits of the number read from it.
bool IsPlainNumber(const ProfileSetting& setting) {
  char digits[16];
  FormatText(digits, sizeof digits, "%d", setting.number);
  const wchar_t* value = setting.value;
  for (const char* digit = digits; *digit; ++digit, ++value) {
    if (*value != static_cast<wchar_t>(*digit)) return false;
  }
  return *value == L'\0';
}

// The line that tells the size in force and where it came from.
void DescribeSetting(const ProfileSetting& setting, int resolution, const char* file,
                     char (&line)[SettingLineLength]) {
  switch (setting.lookup) {
    case SettingLookup::FileNotFound:
      FormatText(line, SettingLineLength, "shadow size %d, the default: %s not found", resolution, file);
      return;
    case SettingLookup::FileUnreadable:
      FormatText(line, SettingLineLength, "shadow size %d, the default: %s could not be read", resolution,
                 file);
      return;
    case SettingLookup::NoSection:
      FormatText(line, SettingLineLength, "shadow size %d, the default: no [%ls] section in %s%s", resolution,
                 SettingsSection, file, setting.byteOrderMark ? ByteOrderMarkHint : "");
      return;
    case SettingLookup::NoKey:
      FormatText(line, SettingLineLength, "shadow size %d, the default: no %ls= in [%ls] of %s", resolution,
                 ResolutionKey, SettingsSection, file);
      return;
    case SettingLookup::EmptyValue:
      FormatText(line, SettingLineLength, "shadow size %d, the default: %ls= in [%ls] of %s has no value",
                 resolution, ResolutionKey, SettingsSection, file);
      return;
    case SettingLookup::Found:
      if (setting.number <= 0) {
        FormatText(line, SettingLineLength,
                   "shadow size %d, the default: %ls=\"%s\" in %s reads as %d, not a positive size",
                   resolution, ResolutionKey, Quoted(setting).text, file, setting.number);
      } else if (IsPlainNumber(setting)) {
        FormatText(line, SettingLineLength, "shadow size %d, from %s", resolution, file);
      } else {
        FormatText(line, SettingLineLength, "shadow size %d, from %ls=\"%s\" in %s", resolution,
                   ResolutionKey, Quoted(setting).text, file);
      }
      return;
  }
}

// Tells the size and its source when the words differ from what the log said last.
void LogSetting(const ProfileSetting& setting, int resolution, const wchar_t* file) {
  char line[SettingLineLength];
  DescribeSetting(setting, resolution, InUtf8(file).text, line);
  if (std::strcmp(line, gLoggedLine) == 0) return;
  std::strcpy(gLoggedLine, line);
  LogLine("%s", line);
  if (resolution > LargestSafeResolution) {
    LogLine(
        "warning: shadow size %d is above %d, the largest many graphics cards can create; five rasters "
        "of it may not fit in the game's memory, and the game may fail to create its shadows",
        resolution, LargestSafeResolution);
  }
}

void NoteStampSeen(const FileStamp& stamp) {
  if (gStampSeen && SameStamp(stamp, gSeenStamp)) return;
  gSeenStamp = stamp;
  gStampSeen = true;
  gSeenSince = GetTickCount();
}

// Whether a read that began at `readAt` (system time), `readTick` (the plug-in's clock), found what stays
// in the file as long as its stamp stays `stamp`.
bool ReadStands(const ProfileSetting& setting, const FileStamp& stamp, const FILETIME& readAt,
                DWORD readTick) {
  if (!setting.certain) return false;
  if (IsMissing(stamp)) return true;  // a file that appears changes the stamp
  if (stamp.error != 0) return false;
  // Two saves of the same length within one tick of the file times leave the same stamp: a read that began
  // a tick after the plug-in first saw the stamp saw the last of them.
  return WrittenATickBefore(stamp, readAt) || readTick - gSeenSince >= CoarsestFileTimeTickMs;
}

// Reads the setting, again while the file changes under the read, so that the number and the words come
// from the same content. Missing, the file is not asked for: the service answers the default.
ProfileSetting ReadSetting(const wchar_t* file, FileStamp& stamp, bool& stands) {
  ProfileSetting setting{};
  for (int read = 1;; ++read) {
    FILETIME readAt;
    GetSystemTimeAsFileTime(&readAt);
    const DWORD readTick = GetTickCount();
    if (IsMissing(stamp)) {
      setting = ProfileSetting{};
      setting.lookup = SettingLookup::FileNotFound;
      setting.number = DefaultResolution;
      setting.certain = true;
    } else {
      setting = ReadProfileSetting(file, SettingsSection, ResolutionKey, DefaultResolution);
    }
    const FileStamp after = StampOf(file);
    if (SameStamp(after, stamp)) {
      stands = ReadStands(setting, stamp, readAt, readTick);
      return setting;
    }
    stamp = after;
    NoteStampSeen(stamp);
    if (read == MostReads) {
      stands = false;
      return setting;
    }
  }
}

}  // namespace

std::atomic<int> ShadowResolution{DefaultResolution};

void LoadShadowSettings() {
  // The file under the working directory as it is now is the one in force: after the game changes its
  // working directory, the file there. While the working directory holds none (a game moves into its data
  // folders while it loads), the file last found stays in force. The path is made full once, so that the
  // stamp and the read are of one file though a game thread moves the working directory meanwhile.
  const GameFolderPath inWorkingDirectory = FullGamePath(SettingsFile);
  FileStamp stamp = StampOf(inWorkingDirectory.text);
  const bool here = !IsMissing(stamp) || gFoundFile.text[0] == L'\0';
  if (!here) stamp = StampOf(gFoundFile.text);
  NoteStampSeen(stamp);
  // Nothing changed: no read, which costs far more than the stamp under the loader lock of every thread
  // start and end.
  if (gReadStands && SameStamp(stamp, gReadStamp)) return;
  const GameFolderPath& file = here ? inWorkingDirectory : gFoundFile;
  bool stands = false;
  const ProfileSetting setting = ReadSetting(file.text, stamp, stands);
  const int resolution = ResolutionOf(setting);
  ShadowResolution.store(resolution, std::memory_order_relaxed);
  gReadStamp = stamp;
  gReadStands = stands;
  if (!IsMissing(stamp)) gFoundFile = file;
  LogSetting(setting, resolution, file.text);
}
