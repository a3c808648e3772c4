#include "game_folder_path.h"

GameFolderPath FullGamePath(const char* relativePath) {
  wchar_t relative[MAX_PATH];
  int length = 0;
  for (; relativePath[length] && length < MAX_PATH - 1; ++length)
    relative[length] = static_cast<wchar_t>(relativePath[length]);
  relative[length] = L'\0';
  GameFolderPath path;
  const DWORD fullLength = GetFullPathNameW(relative, MAX_PATH, path.text, nullptr);
  if (fullLength == 0 || fullLength >= MAX_PATH) lstrcpynW(path.text, relative, MAX_PATH);
  return path;
}
