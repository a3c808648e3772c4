// The record by which the copies of one plug-in in one process agree which of them acts: an old version
// left beside the new one, or one copy in the game folder and another in a plug-in folder, would otherwise
// both redirect the same calls and take them from each other at every thread start and end. The record
// is a named memory section per plug-in and process, named by the plug-in's identity, never by its file
// name, which a player may change. Its name and layout stay the same in every version, so that copies of
// different versions find each other.
#pragma once

#include <windows.h>

#include <cwchar>

// The full path of the copy that acts; empty while none does.
struct CopyClaimRecord {
  wchar_t owner[MAX_PATH];
};

// Room for the record's name.
constexpr int CopyClaimNameLength = 128;

// The record's name for the plug-in `pluginName` (its name as built, "shadow_resolution") in the process
// `processId`: named objects are seen across processes, so the process is part of the name.
inline void FormatCopyClaimName(wchar_t (&name)[CopyClaimNameLength], const char* pluginName,
                                DWORD processId) {
  _snwprintf(name, CopyClaimNameLength - 1, L"Local\\%hs plug-in 6b1e0c52-one-copy process %lu", pluginName,
             static_cast<unsigned long>(processId));
  name[CopyClaimNameLength - 1] = L'\0';
}
