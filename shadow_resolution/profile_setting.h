// One integer setting of an ini file as Windows' profile service reads it (GetPrivateProfileIntW), with
// what the service says of it for the log: its value as text, and whether the section and the key are
// there. Only whether the file can be found and read, and where the service found no section, what
// the file's bytes show of why, come from the file system.
#pragma once

// What the service found, from the file on.
enum class SettingLookup {
  FileNotFound,    // no such file (or folder)
  FileUnreadable,  // the file is there but could not be opened, e.g. held open without sharing
  NoSection,
  NoKey,
  EmptyValue,
  Found,
};

// Enough of a value to quote it in a log line; the rest of a longer one is left out.
constexpr int MostValueKept = 128;

struct ProfileSetting {
  SettingLookup lookup;
  int number;  // what GetPrivateProfileIntW answered: the default unless Found
  // Found and EmptyValue: the value as the service reads it (GetPrivateProfileStringW), its first
  // MostValueKept characters, and whether it had more.
  wchar_t value[MostValueKept + 2];  // room to see that it had more
  bool valueCut;
  // NoSection: whether the file begins with UTF-8's byte order mark, which Windows' service reads as part
  // of the first line, so that a section named there is not found.
  bool byteOrderMark;
  // Whether the lookup holds for as long as the file stays as it is. Not where the service may have failed
  // to read the file: a program that held it may let go without changing it.
  bool certain;
};

// Reads `key` of `[section]` in the ini file at `path` (a full path). The service may keep a copy of the file
// it read last; it is let go first, so an edit that left the file's time as it was is read too.
ProfileSetting ReadProfileSetting(const wchar_t* path, const wchar_t* section, const wchar_t* key,
                                  int defaultValue);
