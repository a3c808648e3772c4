#include "profile_setting.h"

#include <windows.h>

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

// Whether a file in which the service found no section could be read at all: opened as an editor's
// reader would, sharing read, write and delete with whoever holds it, and its first byte read, which a
// program's lock on the bytes refuses. `empty` tells whether it holds nothing.
SettingLookup FileWithoutTheSection(const wchar_t* path, bool& empty) {
  empty = false;
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SettingLookup::FileNotFound
                                                                          : SettingLookup::FileUnreadable;
  }
  char first;
  DWORD got = 0;
  const BOOL read = ReadFile(file, &first, sizeof first, &got, nullptr);
  CloseHandle(file);
  empty = read && got == 0;
  return read ? SettingLookup::NoSection : SettingLookup::FileUnreadable;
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
    bool empty = false;
    setting.lookup = FileWithoutTheSection(path, empty);
    // A file without any section the service listed may be one it could not read, though the plug-in could.
    setting.certain = setting.lookup == SettingLookup::FileNotFound ||
                      (setting.lookup == SettingLookup::NoSection && (namesListed || empty));
  }
  return setting;
}
