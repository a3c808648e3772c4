#include "profile_integer.h"

#include <windows.h>

#include <cstdint>

namespace {

// The profile service's white space: ASCII space, tab to carriage return, and ^Z, the end-of-file mark
// of DOS text files. A no-break or other Unicode space is part of a name or value.
bool IsProfileSpace(wchar_t c) {
  return c == L' ' || (c >= L'\t' && c <= L'\r') || c == 0x1A;
}

void TrimSpace(const wchar_t*& start, const wchar_t*& end) {
  while (start < end && IsProfileSpace(*start)) ++start;
  while (end > start && IsProfileSpace(end[-1])) --end;
}

// The service keeps names and values as C strings: one ends at its first NUL.
const wchar_t* CutAtNul(const wchar_t* start, const wchar_t* end) {
  const wchar_t* at = start;
  while (at < end && *at != L'\0') ++at;
  return at;
}

wchar_t AsciiLower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Names compare without regard to case. Of all Unicode letters only U+0130 and U+212A fold into ASCII (to
// 'i' and 'k'), which the names this plug-in asks for do not hold, so ASCII folding matches the service.
bool IsName(const wchar_t* start, const wchar_t* end, const char* name) {
  end = CutAtNul(start, end);
  for (; *name; ++name, ++start) {
    if (start == end || AsciiLower(*start) != AsciiLower(static_cast<wchar_t>(*name))) return false;
  }
  return start == end;
}

// The file's text as UTF-16, decoded as the service decodes it: by its byte order mark (UTF-8, UTF-16
// little- or big-endian), else in the ANSI code page. Null when memory runs out.
wchar_t* DecodeText(const unsigned char* bytes, DWORD size, int* length) {
  const HANDLE heap = GetProcessHeap();
  wchar_t* text = nullptr;
  if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    const bool bigEndian = bytes[0] == 0xFE;
    *length = static_cast<int>((size - 2) / 2);
    text = static_cast<wchar_t*>(HeapAlloc(heap, 0, (*length + 1) * sizeof(wchar_t)));
    if (!text) return nullptr;
    for (int i = 0; i < *length; ++i) {
      const unsigned char first = bytes[2 + 2 * i];
      const unsigned char second = bytes[3 + 2 * i];
      text[i] = static_cast<wchar_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return text;
  }
  UINT codePage = CP_ACP;
  if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    codePage = CP_UTF8;
    bytes += 3;
    size -= 3;
  }
  const char* encoded = reinterpret_cast<const char*>(bytes);
  *length = size ? MultiByteToWideChar(codePage, 0, encoded, static_cast<int>(size), nullptr, 0) : 0;
  text = static_cast<wchar_t*>(HeapAlloc(heap, 0, (*length + 1) * sizeof(wchar_t)));
  if (text && *length) MultiByteToWideChar(codePage, 0, encoded, static_cast<int>(size), text, *length);
  return text;
}

// Far beyond any settings file; it keeps every length of the text within an int.
constexpr DWORD MostFileSize = 64 * 1024 * 1024;

// The file's bytes, read until a read comes back short, in a buffer that grows as needed; null when the
// file cannot be read, is larger than MostFileSize or memory runs out. Its size is never asked for: under
// Wine that costs several times what reading a whole ini file does, and the plug-in reads it at every
// thread start and end.
unsigned char* ReadToTheEnd(HANDLE file, DWORD* size) {
  constexpr DWORD FirstCapacity = 4096;
  const HANDLE heap = GetProcessHeap();
  DWORD capacity = FirstCapacity;
  auto* bytes = static_cast<unsigned char*>(HeapAlloc(heap, 0, capacity));
  *size = 0;
  while (bytes) {
    DWORD got = 0;
    if (!ReadFile(file, bytes + *size, capacity - *size, &got, nullptr)) break;
    *size += got;
    if (*size < capacity) return bytes;
    if (capacity >= MostFileSize) break;
    capacity *= 2;
    void* larger = HeapReAlloc(heap, 0, bytes, capacity);
    if (!larger) break;
    bytes = static_cast<unsigned char*>(larger);
  }
  if (bytes) HeapFree(heap, 0, bytes);
  return nullptr;
}

// Finds the key as the service does: lines end at CR or LF, "[name]" (up to the line's last ']') starts
// a section, "name=value" is a key; only the first section of the name counts, and in it the first line
// of the key's name.
ProfileLookup FindValue(const wchar_t* text, const wchar_t* textEnd, const char* section, const char* key,
                        const wchar_t** value, const wchar_t** valueEnd) {
  bool inSection = false;
  for (const wchar_t* next = text; next < textEnd;) {
    const wchar_t* start = next;
    while (next < textEnd && *next != L'\r' && *next != L'\n') ++next;
    const wchar_t* end = next;
    while (next < textEnd && (*next == L'\r' || *next == L'\n')) ++next;
    TrimSpace(start, end);
    if (start == end) continue;

    if (*start == L'[') {
      const wchar_t* close = end - 1;
      while (close > start && *close != L']') --close;
      if (close > start) {
        if (inSection) return ProfileLookup::NoKey;
        const wchar_t* nameStart = start + 1;
        TrimSpace(nameStart, close);
        inSection = IsName(nameStart, close, section);
        continue;
      }
    }
    if (!inSection) continue;

    const wchar_t* equals = start;
    while (equals < end && *equals != L'=') ++equals;
    const wchar_t* nameEnd = equals;
    TrimSpace(start, nameEnd);
    if (!IsName(start, nameEnd, key)) continue;
    if (equals == end) return ProfileLookup::NoKey;
    *value = equals + 1;
    *valueEnd = end;
    TrimSpace(*value, *valueEnd);
    *valueEnd = CutAtNul(*value, *valueEnd);
    return ProfileLookup::Found;
  }
  return inSection ? ProfileLookup::NoKey : ProfileLookup::NoSection;
}

// GetPrivateProfileIntA takes the value as a string into a 30-character buffer: a value in matching
// quotes loses the opening one, the copy keeps at most 29 characters, and its last one is dropped as the
// closing quote only when the quoted rest would have fitted. So a long value is read from its first 29
// characters. Moves `value` to the first character converted and returns how many are.
constexpr int IntegerBufferLength = 30;

int CharactersConverted(const wchar_t** value, int length) {
  const wchar_t first = (*value)[0];
  const bool quoted = length >= 2 && (first == L'"' || first == L'\'') && (*value)[length - 1] == first;
  if (quoted) {
    ++*value;
    --length;
  }
  int kept = length < IntegerBufferLength - 1 ? length : IntegerBufferLength - 1;
  if (quoted && length <= IntegerBufferLength) --kept;
  return kept;
}

// The conversion the service makes, RtlUnicodeStringToInteger with base 0: white space and control
// characters skipped, one sign, "0x", "0o" or "0b" for hex, octal or binary, digits up to the first
// character that is not one, and no overflow check: the total wraps around 2^32.
int ConvertInteger(const wchar_t* text, int length) {
  int at = 0;
  while (at < length && text[at] <= L' ') ++at;
  bool negative = false;
  if (at < length && (text[at] == L'+' || text[at] == L'-')) negative = text[at++] == L'-';
  unsigned base = 10;
  if (length - at >= 2 && text[at] == L'0') {
    const wchar_t prefix = text[at + 1];
    base = prefix == L'x' ? 16 : prefix == L'o' ? 8 : prefix == L'b' ? 2 : 10;
    if (base != 10) at += 2;
  }
  std::uint32_t total = 0;
  for (; at < length; ++at) {
    const wchar_t c = AsciiLower(text[at]);
    const unsigned digit = c >= L'0' && c <= L'9'   ? static_cast<unsigned>(c - L'0')
                           : c >= L'a' && c <= L'z' ? static_cast<unsigned>(c - L'a' + 10)
                                                    : base;
    if (digit >= base) break;
    total = total * base + digit;
  }
  return static_cast<int>(negative ? 0u - total : total);
}

void KeepValue(ProfileInteger& read, const wchar_t* value, const wchar_t* valueEnd, int defaultValue) {
  read.valueLength = static_cast<int>(valueEnd - value);
  for (int i = 0; i < read.valueLength && i < MostValueKept; ++i) read.value[i] = value[i];
  const int length = read.valueLength ? CharactersConverted(&value, read.valueLength) : 0;
  // The service answers the default for a value it reads as empty.
  read.lookup = length ? ProfileLookup::Found : ProfileLookup::EmptyValue;
  read.number = length ? ConvertInteger(value, length) : defaultValue;
}

}  // namespace

ProfileInteger ReadProfileInteger(const char* file, const char* section, const char* key, int defaultValue) {
  ProfileInteger read{};
  read.number = defaultValue;
  // Opened as the profile service opens it, so a file an editor holds open without sharing is
  // unreadable for both alike.
  const HANDLE handle = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    read.lookup = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                      ? ProfileLookup::FileNotFound
                      : ProfileLookup::FileUnreadable;
    return read;
  }
  const HANDLE heap = GetProcessHeap();
  DWORD size = 0;
  unsigned char* bytes = ReadToTheEnd(handle, &size);
  CloseHandle(handle);
  int length = 0;
  wchar_t* text = bytes ? DecodeText(bytes, size, &length) : nullptr;
  if (bytes) HeapFree(heap, 0, bytes);
  if (!text) {
    read.lookup = ProfileLookup::FileUnreadable;
    return read;
  }
  const wchar_t* value = nullptr;
  const wchar_t* valueEnd = nullptr;
  read.lookup = FindValue(text, text + length, section, key, &value, &valueEnd);
  if (read.lookup == ProfileLookup::Found) KeepValue(read, value, valueEnd, defaultValue);
  HeapFree(heap, 0, text);
  return read;
}
