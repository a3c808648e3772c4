// Files the plug-ins read from the game folder, named by their path relative to the game's working
// directory (the game folder when the game is started as usual).
#pragma once

#include <windows.h>

// A full path in UTF-16, as Windows names files: a folder named in any language keeps its letters, which
// the ANSI code page may not hold.
struct GameFolderPath {
  wchar_t text[MAX_PATH];
};

// `relativePath` made full against the working directory as it is now; the relative path itself when the
// full one does not fit.
GameFolderPath FullGamePath(const wchar_t* relativePath);
// The same for a path in ASCII, as the game's own file calls take it.
GameFolderPath FullGamePath(const char* relativePath);
