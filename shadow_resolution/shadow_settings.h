#pragma once

#include <atomic>

// Width and height of the game's "pedshadows" shadow rasters. DllMain writes it on the loader's thread
// while game threads read it in the raster hook; a relaxed atomic keeps both a plain 32-bit access.
extern std::atomic<int> ShadowResolution;

// Reads "res" of section "pedshadows" from the ini file under the working directory (while that holds none,
// from the one last found) into ShadowResolution when the file's stamp tells that it may have changed since
// the last read, and logs the size and where it came from when that differs from what the log last said.
void LoadShadowSettings();
