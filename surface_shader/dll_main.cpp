#include <windows.h>

#include "call_redirection.h"
#include "game_build.h"
#include "host_game.h"
#include "plugin_log.h"
#include "surface_pipeline_setup.h"

namespace {

// Judged once, at process attach; only DllMain reads it, under the loader lock.
bool gGameBuildRecognised = false;

void KeepSetupCallRedirected() {
  KeepCallRedirected(HostPipelineSetupCallSite, "pipeline set-up",
                     reinterpret_cast<const void*>(&SetupSurfacePipeline));
}

}  // namespace

// The game must load the plug-in before it sets up its render pipelines. Thread starts and ends only
// take the set-up call back if something else led it away; process detach changes nothing, the DLL may
// be on its way out of memory.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      StartPluginLog(module, PLUGIN_NAME);
      gGameBuildRecognised = RecogniseGameBuild();
      if (gGameBuildRecognised) KeepSetupCallRedirected();
      break;
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
      if (gGameBuildRecognised) KeepSetupCallRedirected();
      break;
    case DLL_PROCESS_DETACH:
      StopPluginLog();
      break;
  }
  return TRUE;
}
