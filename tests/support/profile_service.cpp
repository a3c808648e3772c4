#include "profile_service.h"

#include <windows.h>

#include "scratch_folder.h"

int ShadowSizeTheServiceReads(const char* iniFile) {
  const int read = static_cast<int>(GetPrivateProfileIntA("pedshadows", "res", DefaultShadowSize, iniFile));
  return read > 0 ? read : DefaultShadowSize;
}

namespace {

constexpr char Probe[] = "service_probe/orv_shadows.ini";

void WriteProbe(const std::string& value) {
  WriteTextFile(Probe, "[pedshadows]\nres=" + value + "\n");
  // The service may keep the probe's earlier content, written within the same tick of the file clock.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, Probe);
}

}  // namespace

int ServiceReadingOf(const std::string& value) {
  WriteProbe(value);
  return static_cast<int>(GetPrivateProfileIntA("pedshadows", "res", DefaultShadowSize, Probe));
}

std::string ServiceTextOf(const std::string& value) {
  WriteProbe(value);
  constexpr DWORD Room = 4096;
  wchar_t text[Room];
  const std::wstring probe(Probe, Probe + sizeof Probe - 1);
  GetPrivateProfileStringW(L"pedshadows", L"res", L"", text, Room, probe.c_str());
  char utf8[Room * 3];
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  return length > 0 ? std::string(utf8, static_cast<std::size_t>(length - 1)) : std::string();
}
