// A short log for players beside each plug-in DLL: <the DLL's file name without extension>.log in the
// folder the DLL was loaded from, started afresh when the process loads the plug-in and appended to
// afterwards. It writes with Win32 file calls and formats with the C run-time's _vsnprintf, which the
// run-time has set up before DllMain runs and which loads no DLL, so both are safe under the loader lock.
// A log that cannot be created means no log, and the plug-in works as before.
#pragma once

#include <windows.h>

// Starts the log beside `module`; its first line names the plug-in and its version.
void StartPluginLog(HMODULE module, const char* pluginName);

// Closes the log when the process unloads the plug-in: a plug-in that redirected nothing is not pinned,
// and a FreeLibrary must not leave its log open, locked against a later instance.
void StopPluginLog();

// Appends one line, formatted as printf does, when there is a log.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats as printf does into `text`, cut to fit and always terminated. The Windows C run-time formats,
// so the DLL carries no formatting code of its own.
void FormatText(char* text, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// A path relative to the game's working directory as a full path, for a player to find the file by;
// the relative path itself when the full one does not fit.
struct GameFolderPath {
  char text[MAX_PATH];
};
GameFolderPath FullGamePath(const char* relativePath);
