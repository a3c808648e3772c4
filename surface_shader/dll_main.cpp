#include <windows.h>

#include "call_site_log.h"
#include "host_game.h"
#include "plugin_log.h"
#include "redirect_host_call.h"
#include "surface_pipeline_setup.h"

// Runs at process attach and at every thread attach and detach, writing the same displacement again each
// time; the game must load the plug-in before it sets up its render pipelines.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) StartPluginLog(module, PLUGIN_NAME);
  LogCallSite(
      HostPipelineSetupCallSite, "pipeline set-up",
      RedirectHostCall(HostPipelineSetupCallSite, reinterpret_cast<const void*>(&SetupSurfacePipeline)));
  if (reason == DLL_PROCESS_DETACH) StopPluginLog();
  return TRUE;
}
