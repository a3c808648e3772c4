#include "settings_file_stamp.h"

namespace {

// The coarsest file time tick of the drives a game may lie on (FAT's 2 s), in FILETIME's 100 ns units.
constexpr ULONGLONG CoarsestFileTimeTick = 2ULL * 10000000ULL;

ULONGLONG AsNumber(const FILETIME& time) {
  return static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

FileStamp StampOf(const wchar_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return FileStamp{GetLastError(), {}, 0, 0};
  return FileStamp{0, data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow};
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return a.error == b.error && AsNumber(a.lastWrite) == AsNumber(b.lastWrite) && a.sizeHigh == b.sizeHigh &&
         a.sizeLow == b.sizeLow;
}

bool IsMissing(const FileStamp& stamp) {
  return stamp.error == ERROR_FILE_NOT_FOUND || stamp.error == ERROR_PATH_NOT_FOUND;
}

bool StampSettledAt(const FileStamp& stamp, const FILETIME& readAt) {
  if (IsMissing(stamp)) return true;  // a file that appears changes the stamp
  if (stamp.error != 0) return false;
  const ULONGLONG written = AsNumber(stamp.lastWrite);
  const ULONGLONG read = AsNumber(readAt);
  return read >= written && read - written >= CoarsestFileTimeTick;
}
