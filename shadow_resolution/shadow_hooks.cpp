/*
 * Redirects the game's shadow raster creation calls to a hook that makes each raster square, sized
 * by ShadowResolution as the settings last set it.
 */
#include "shadow_hooks.h"

#include "call_redirection.h"
#include "host_game.h"
#include "shadow_settings.h"

HostRaster* __cdecl ShadowRasterCreateHook(int, int, int depth, int flags) {
  // Loaded once, so width and height stay equal even if the settings are reloaded during the call.
  const int resolution = ShadowResolution.load(std::memory_order_relaxed);
  return hostRasterCreate(resolution, resolution, depth, flags);
}

void InstallShadowHooks() {
  KeepCallsRedirected(HostShadowRasterCallSites, HostShadowRasterCallSiteCount, "shadow raster",
                      reinterpret_cast<const void*>(&ShadowRasterCreateHook));
}
