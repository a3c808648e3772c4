// What a file's directory entry says of it: whether it is there, when it was last written and last changed,
// and how large it is. Asked at every thread start and end, it tells the shadow plug-in whether the ini must
// be read again, for a fraction of what reading it costs.
#pragma once

#include <windows.h>

struct FileStamp {
  DWORD error;  // 0 when the file is there; else the Windows error asking for it gave
  // In FILETIME's 100 ns units. The change time moves at every write, and also where the last-write time
  // does not: a file copied over it keeps the source's last-write time. 0 on drives that keep none (FAT).
  ULONGLONG lastWrite;
  ULONGLONG change;
  ULONGLONG size;
};

// The stamp of the file at `path`, full or relative to the working directory, in one query of the file
// system, without opening the file.
FileStamp StampOf(const wchar_t* path);

// Two stamps of a missing file are the same whatever made it missing: a missing folder on the way to it,
// or the file alone.
bool SameStamp(const FileStamp& a, const FileStamp& b);

bool IsMissing(const FileStamp& stamp);

// The coarsest tick of the file times of the drives a game may lie on: FAT's 2 s (NTFS ticks about every
// 15 ms).
constexpr DWORD CoarsestFileTimeTickMs = 2000;

// Whether a read made at `readAt` (system time) can stand for the file as long as its stamp stays the same,
// judged by the file's own last-write time. File times tick coarsely: two saves of the same length within one
// tick leave the same stamp, so a file written less than a tick before it was read may have changed unseen
// (the rule git uses for its index). A time ahead of the system's proves nothing, the plug-in's own clock
// decides then.
bool WrittenATickBefore(const FileStamp& stamp, const FILETIME& readAt);
