#include <windows.h>

#include "game_build.h"
#include "plugin_log.h"
#include "shadow_hooks.h"
#include "shadow_settings.h"

// Each thread start and end looks at the ini's stamp and reads it again when it changed, so an edited size
// applies to shadow rasters created after the game's next thread start or end, judges a game build not yet
// recognised again, and takes back a shadow call that something else led away. Process detach changes
// nothing, the DLL may be on its way out of memory.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      StartPluginLog(module, PLUGIN_NAME);
      [[fallthrough]];
    case DLL_THREAD_ATTACH:
    case DLL_THREAD_DETACH:
      LoadShadowSettings();
      if (GameBuildRecognised(reason)) InstallShadowHooks();
      break;
    case DLL_PROCESS_DETACH:
      StopPluginLog();
      break;
  }
  return TRUE;
}
