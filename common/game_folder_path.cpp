/*
 * Makes a relative path full against the current working directory, falling back to the relative
 * path itself; the ASCII overload widens each byte, keeping at most MAX_PATH - 1 characters.
 */
#include "game_folder_path.h"

GameFolderPath FullGamePath(const wchar_t* relativePath) {
  GameFolderPath path;
  const DWORD length = GetFullPathNameW(relativePath, MAX_PATH, path.text, nullptr);
  // When the buffer is too small, GetFullPathNameW returns the size it needs, so any length of
  // MAX_PATH or more means nothing usable was written.
  if (length == 0 || length >= MAX_PATH) lstrcpynW(path.text, relativePath, MAX_PATH);
  return path;
}

GameFolderPath FullGamePath(const char* relativePath) {
  wchar_t relative[MAX_PATH];
  int length = 0;
  for (; relativePath[length] && length < MAX_PATH - 1; ++length)
    relative[length] = static_cast<wchar_t>(relativePath[length]);
  relative[length] = L'\0';
  return FullGamePath(relative);
}
