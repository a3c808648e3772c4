#include "shadow_hooks.h"

#include "call_site_log.h"
#include "host_game.h"
#include "redirect_host_call.h"
#include "shadow_settings.h"

HostRaster* __cdecl ShadowRasterCreateHook(int, int, int depth, int flags) {
  const int resolution = ShadowResolution.load(std::memory_order_relaxed);
  return hostRasterCreate(resolution, resolution, depth, flags);
}

void InstallShadowHooks() {
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    LogCallSite(site, "shadow raster",
                RedirectHostCall(site, reinterpret_cast<const void*>(&ShadowRasterCreateHook)));
  }
}
