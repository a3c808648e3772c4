#pragma once

struct HostRaster;

// Stands in for the game's raster creation at the five shadow call sites: the size the game asks for is
// replaced by ShadowResolution, the raster's depth and flags and the result pass through unchanged.
HostRaster* __cdecl ShadowRasterCreateHook(int width, int height, int depth, int flags);

// Redirects the five shadow raster creations to ShadowRasterCreateHook and keeps them so.
void InstallShadowHooks();
