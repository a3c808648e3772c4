#include "settings_file_stamp.h"

#include <winternl.h>

// Asked of ntdll, which every Windows process has loaded before any other DLL: GetFileAttributesExW makes
// the same query and gives no change time.
extern "C" NTSTATUS NTAPI NtQueryFullAttributesFile(POBJECT_ATTRIBUTES attributes,
                                                    PFILE_NETWORK_OPEN_INFORMATION information);

namespace {

ULONGLONG AsNumber(const LARGE_INTEGER& value) {
  return static_cast<ULONGLONG>(value.QuadPart);
}

}  // namespace

FileStamp StampOf(const wchar_t* path) {
  // The path in the file system's own form, as GetFileAttributesExW makes it: made full against the working
  // directory, a UNC path under \??\UNC\, a \\?\ path as it is, and as long as the process may use.
  UNICODE_STRING ntPath;
  if (!RtlDosPathNameToNtPathName_U(path, &ntPath, nullptr, nullptr)) {
    return FileStamp{ERROR_PATH_NOT_FOUND, 0, 0, 0};
  }
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &ntPath, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  FILE_NETWORK_OPEN_INFORMATION information;
  const NTSTATUS status = NtQueryFullAttributesFile(&attributes, &information);
  RtlFreeUnicodeString(&ntPath);
  if (!NT_SUCCESS(status)) return FileStamp{RtlNtStatusToDosError(status), 0, 0, 0};
  return FileStamp{0, AsNumber(information.LastWriteTime), AsNumber(information.ChangeTime),
                   AsNumber(information.EndOfFile)};
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  if (IsMissing(a) || IsMissing(b)) return IsMissing(a) && IsMissing(b);
  return a.error == b.error && a.lastWrite == b.lastWrite && a.change == b.change && a.size == b.size;
}

bool IsMissing(const FileStamp& stamp) {
  return stamp.error == ERROR_FILE_NOT_FOUND || stamp.error == ERROR_PATH_NOT_FOUND;
}

bool WrittenATickBefore(const FileStamp& stamp, const FILETIME& readAt) {
  const ULONGLONG read = static_cast<ULONGLONG>(readAt.dwHighDateTime) << 32 | readAt.dwLowDateTime;
  return read >= stamp.lastWrite &&
         read - stamp.lastWrite >= CoarsestFileTimeTickMs * 10000ULL;  // in 100 ns units
}
