// What a file's directory entry says of it: whether it is there, when it was last written and how large it
// is. Asked at every thread start and end, it tells the shadow plug-in whether the ini must be read again,
// for a fraction of what reading it costs.
#pragma once

#include <windows.h>

struct FileStamp {
  DWORD error;  // 0 when the file is there; else why it could not be asked
  FILETIME lastWrite;
  DWORD sizeHigh;
  DWORD sizeLow;
};

FileStamp StampOf(const wchar_t* path);

bool SameStamp(const FileStamp& a, const FileStamp& b);

bool IsMissing(const FileStamp& stamp);

// Whether a read made at `readAt` can stand for the file as long as its stamp stays the same. File times
// tick coarsely (about 15 ms on NTFS, 2 s on FAT drives): two saves of the same length within one tick
// leave the same stamp, so a file written less than a tick before it was read may have changed unseen and
// is read again at the next chance (the rule git uses for its index).
bool StampSettledAt(const FileStamp& stamp, const FILETIME& readAt);
