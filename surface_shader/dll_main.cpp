#include <windows.h>

#include "call_redirection.h"
#include "game_build.h"
#include "host_game.h"
#include "plugin_log.h"
#include "single_copy.h"
#include "surface_pipeline_setup.h"

// The game must load the plug-in before it sets up its render pipelines. Thread starts and ends judge a
// game build not yet recognised again, and take the set-up call back if something else led it away;
// only the first copy of the plug-in in the process acts. Process detach changes nothing in the game, the
// DLL may be on its way out of memory.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      StartPluginLog(module, PLUGIN_NAME);
      OpenCopyClaim(module, PLUGIN_NAME);
      [[fallthrough]];
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
      if (!ActsForThisProcess()) break;
      if (GameBuildRecognised(reason)) {
        KeepCallsRedirected(&HostPipelineSetupCallSite, 1, "pipeline set-up",
                            reinterpret_cast<const void*>(&SetupSurfacePipeline));
      }
      break;
    case DLL_PROCESS_DETACH:
      CloseCopyClaim();
      StopPluginLog();
      break;
  }
  return TRUE;
}
