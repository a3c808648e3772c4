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
  for (const wchar_t* absent : Absent) {
    const DWORD length = GetPrivateProfileStringW(section, key, absent, setting.value, MostValueKept, path);
    if (lstrcmpW(setting.value, absent) != 0) {
      setting.valueCut = length == MostValueKept - 1;
      return true;
    }
  }
  setting.value[0] = L'\0';
  return false;
}

// Whether the file has the section: one with lines in it the service finds itself; an empty one only shows
// in the list of names.
bool HasSection(const wchar_t* path, const wchar_t* section) {
  if (GetPrivateProfileSectionW(section, gListing, ListingLength, path) > 0) return true;
  if (GetPrivateProfileSectionNamesW(gListing, ListingLength, path) == 0) return false;
  for (const wchar_t* name = gListing; *name; name += lstrlenW(name) + 1) {
    if (SameName(name, section)) return true;
  }
  return false;
}

// Whether a file without the section could be read at all: opened as an editor's reader would, sharing
// read, write and delete with whoever holds it.
SettingLookup FileWithoutTheSection(const wchar_t* path) {
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return SettingLookup::NoSection;
  }
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? SettingLookup::FileNotFound
                                                                        : SettingLookup::FileUnreadable;
}

}  // namespace

ProfileSetting ReadProfileSetting(const wchar_t* path, const wchar_t* section, const wchar_t* key,
                                  int defaultValue) {
  // Documented to flush the service's copy of the file; with nothing changed, nothing is written.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, path);
  ProfileSetting setting{};
  setting.number = static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, path));
  if (ReadValue(path, section, key, setting)) {
    setting.lookup = setting.value[0] ? SettingLookup::Found : SettingLookup::EmptyValue;
  } else if (HasSection(path, section)) {
    setting.lookup = SettingLookup::NoKey;
  } else {
    setting.lookup = FileWithoutTheSection(path);
  }
  return setting;
}
