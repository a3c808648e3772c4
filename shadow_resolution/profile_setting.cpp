#include "profile_setting.h"

#include <windows.h>

#include <cstring>

namespace {

// Room for what the profile service lists of a file: a section's lines, or the names of its sections. A
// name further down a longer list may be missed.
constexpr DWORD ListingLength = 4096;
wchar_t gListing[ListingLength];  // DllMain alone reads the settings, under the loader lock

wchar_t AsciiLower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Character for character, as the service hands text back: no locale's collation.
bool SameText(const wchar_t* a, const wchar_t* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// Names compare without regard to ASCII case, as every version of the service compares them; the few
// letters outside ASCII that some fold into ASCII ones are taken as different, and for those names the
// service's own lookup has answered first.
bool SameName(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

// Whether the service finds the key: asked with two defaults that differ, a value that is there is
// answered at least once in place of its default, whatever it holds.
bool ReadValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, ProfileSetting& setting) {
  static const wchar_t* const Absent[] = {L"\x1", L"\x2"};
  constexpr DWORD Room = MostValueKept + 2;
  for (const wchar_t* absent : Absent) {
    // A value cut to fit comes back Room - 1 characters long, one more than is kept.
    const DWORD length = GetPrivateProfileStringW(section, key, absent, setting.value, Room, path);
    if (!SameText(setting.value, absent)) {
      setting.valueCut = length > MostValueKept;
      setting.value[MostValueKept] = L'\0';
      return true;
    }
  }
  setting.value[0] = L'\0';
  return false;
}

// What the service finds of the section: one with lines in it it finds itself; an empty one only shows in
// the list of names. `namesListed` tells whether the service listed any section at all.
bool HasSection(const wchar_t* path, const wchar_t* section, bool& namesListed) {
  namesListed = true;
  if (GetPrivateProfileSectionW(section, gListing, ListingLength, path) > 0) return true;
  namesListed = GetPrivateProfileSectionNamesW(gListing, ListingLength, path) > 0;
  if (!namesListed) return false;
  for (const wchar_t* name = gListing; *name; name += lstrlenW(name) + 1) {
    if (SameName(name, section)) return true;
  }
  return false;
}

// Room for the plug-in's own read of a file in which the service found no section, a part at a time.
constexpr DWORD ReadPart = 4096;
char gPart[ReadPart];

constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";

// What the plug-in's own read of a file in which the service found no section tells.
struct OwnRead {
  SettingLookup lookup;  // FileNotFound, FileUnreadable or NoSection
  bool sectionLine;      // a line begins as a section does: blanks, '[', and a ']' further on the line
  bool byteOrderMark;    // the file begins with UTF-8's byte order mark
};

// Where a line is, on the way to telling whether it begins a section as the service reads one: after
// blanks, '[' and a ']' further on. Lines end at '\n' alone, so that no line is taken for a section's that
// the service may read as the end of another.
enum class LinePlace { Start, InBrackets, Elsewhere };

LinePlace NextPlace(LinePlace place, char c, bool& sectionLine) {
  if (c == '\n') return LinePlace::Start;
  switch (place) {
    case LinePlace::Start:
      if (c == ' ' || c == '\t') return LinePlace::Start;
      return c == '[' ? LinePlace::InBrackets : LinePlace::Elsewhere;
    case LinePlace::InBrackets:
      if (c != ']') return LinePlace::InBrackets;
      sectionLine = true;
      return LinePlace::Elsewhere;
    case LinePlace::Elsewhere:
      break;
  }
  return LinePlace::Elsewhere;
}

// The file read whole by the plug-in itself, opened as an editor's reader would, sharing read, write and
// delete with whoever holds it: a program's lock on any of its bytes refuses the read, as it refuses the
// service's.
OwnRead ReadFileItself(const wchar_t* path) {
  OwnRead own{SettingLookup::NoSection, false, false};
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    own.lookup = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                     ? SettingLookup::FileNotFound
                     : SettingLookup::FileUnreadable;
    return own;
  }
  LinePlace place = LinePlace::Start;
  bool first = true;
  DWORD got = 0;
  BOOL read;
  while ((read = ReadFile(file, gPart, ReadPart, &got, nullptr)) && got > 0) {
    constexpr DWORD MarkLength = sizeof Utf8ByteOrderMark - 1;
    if (first)
      own.byteOrderMark = got >= MarkLength && std::memcmp(gPart, Utf8ByteOrderMark, MarkLength) == 0;
    first = false;
    for (DWORD i = 0; i < got; ++i) place = NextPlace(place, gPart[i], own.sectionLine);
  }
  CloseHandle(file);
  if (!read) own.lookup = SettingLookup::FileUnreadable;
  return own;
}

}  // namespace

ProfileSetting ReadProfileSetting(const wchar_t* path, const wchar_t* section, const wchar_t* key,
                                  int defaultValue) {
  // Documented to flush the service's copy of the file; with nothing changed, nothing is written.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path);
  ProfileSetting setting{};
  setting.number = static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, path));
  // What the service found in the file shows that it read it.
  setting.certain = true;
  bool namesListed = false;
  if (ReadValue(path, section, key, setting)) {
    setting.lookup = setting.value[0] ? SettingLookup::Found : SettingLookup::EmptyValue;
  } else if (HasSection(path, section, namesListed)) {
    setting.lookup = SettingLookup::NoKey;
  } else {
    const OwnRead own = ReadFileItself(path);
    setting.lookup = own.lookup;
    setting.byteOrderMark = own.byteOrderMark;
    // A file that holds a section, though the service listed none, is one it could not read while the
    // plug-in could: a program that held it may let go without changing it.
    setting.certain = own.lookup == SettingLookup::FileNotFound ||
                      (own.lookup == SettingLookup::NoSection && (namesListed || !own.sectionLine));
  }
  return setting;
}
