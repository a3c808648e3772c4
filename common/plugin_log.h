// A short log for players beside each plug-in DLL: <the DLL's file name without extension>.log in the
// folder the DLL was loaded from, started afresh when the process loads the plug-in and appended to
// afterwards, in UTF-8 with a byte order mark, by which every Notepad knows it. It writes with Win32 file
// calls and formats with the C run-time's _vsnprintf, which the run-time has set up before DllMain runs and
// which loads no DLL, so both are safe under the loader lock. A log that cannot be created means no log, and
// the plug-in works as before.
#pragma once

#include <windows.h>

// Starts the log beside `module`; its first line names the plug-in and its version.
void StartPluginLog(HMODULE module, const char* pluginName);

// Closes the log when the process unloads the plug-in: a plug-in that redirected nothing is not pinned,
// and a FreeLibrary must not leave its log open, locked against a later instance.
void StopPluginLog();

// Longer lines are cut; none of the plug-ins' lines comes near it but for very long paths in any language,
// whose letters take up to three bytes each in UTF-8.
constexpr int MostLogLineLength = 1536;

// Appends one line, formatted as printf does, when there is a log.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats as printf does into `text`, cut to fit and always terminated. The Windows C run-time formats,
// so the DLL carries no formatting code of its own.
void FormatText(char* text, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Text from Windows' wide calls (paths, values of the ini) in the log's UTF-8, so that a name in any
// language shows as it is.
struct Utf8Text {
  char text[MAX_PATH * 3];  // a UTF-16 unit takes at most 3 bytes of UTF-8
};
Utf8Text InUtf8(const wchar_t* text);

// The full path of a loaded module, so that a player can find the file the log names; empty when Windows
// gives none. A path longer than MAX_PATH is cut.
void ModulePath(HMODULE module, wchar_t (&path)[MAX_PATH]);
// The same in the log's UTF-8.
Utf8Text ModulePathInUtf8(HMODULE module);
