#include <windows.h>

#include "game_build.h"
#include "plugin_log.h"
#include "shadow_hooks.h"
#include "shadow_settings.h"
#include "single_copy.h"

// Each thread start and end looks at the ini's stamp and reads it again when it changed, so an edited size
// applies to shadow rasters created after the game's next thread start or end, judges a game build not yet
// recognised again, and takes back a shadow call that something else led away; only the first copy of the
// plug-in in the process acts. Process detach changes nothing in the game, the DLL may be on its way out of
// memory.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      StartPluginLog(module, PLUGIN_NAME);
      OpenCopyClaim(module, PLUGIN_NAME);
      [[fallthrough]];
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
      if (!ActsForThisProcess()) break;
      LoadShadowSettings();
      if (GameBuildRecognised(reason)) InstallShadowHooks();
      break;
    case DLL_PROCESS_DETACH:
      CloseCopyClaim();
      StopPluginLog();
      break;
  }
  return TRUE;
}
