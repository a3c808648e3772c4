// An integer key of an ini file, read as GetPrivateProfileIntA reads it, from one read of the file: the
// number and everything the log says of it come from the same bytes, even while a player's editor
// rewrites the file between two reads.
#pragma once

// What the read found, from the file on.
enum class ProfileLookup {
  FileNotFound,    // no such file (or folder)
  FileUnreadable,  // the file is there but could not be opened or read, e.g. held open without sharing
  NoSection,
  NoKey,       // also a line holding the key's name without "="
  EmptyValue,  // "key=" with nothing after it (or only a pair of quotes)
  Found,
};

// The first characters of a value are kept, enough to quote it in a log line.
constexpr int MostValueKept = 64;

struct ProfileInteger {
  ProfileLookup lookup;
  int number;  // what GetPrivateProfileIntA answers: the default unless Found
  // Found and EmptyValue: the value as the file holds it, white space around it taken off, and its
  // whole length (the characters kept may be fewer).
  int valueLength;
  wchar_t value[MostValueKept];
};

// Reads `key` of `[section]` in `file` (both names in ASCII).
ProfileInteger ReadProfileInteger(const char* file, const char* section, const char* key, int defaultValue);
