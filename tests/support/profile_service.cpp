#include "profile_service.h"

#include <windows.h>

#include "scratch_folder.h"

int ShadowSizeTheServiceReads(const char* iniFile) {
  const int read = static_cast<int>(GetPrivateProfileIntA("pedshadows", "res", DefaultShadowSize, iniFile));
  return read > 0 ? read : DefaultShadowSize;
}

int ServiceReadingOf(const std::string& value) {
  const std::string probe = "service_probe/orv_shadows.ini";
  WriteTextFile(probe, "[pedshadows]\nres=" + value + "\n");
  // The service may keep the probe's earlier content, written within the same tick of the file clock.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, probe.c_str());
  return static_cast<int>(GetPrivateProfileIntA("pedshadows", "res", DefaultShadowSize, probe.c_str()));
}
