// Brings up the Wine session's desktop and waits until it is ready, before any test creates a window.
// Wine starts the desktop process (explorer /desktop) for the first program that needs a window and waits
// ten seconds for it; under qemu's emulation it needs more than a minute, and that program would go on
// without a desktop and fail to make its windows. Run once when a session starts, this program starts the
// desktop process itself and waits for it as long as it takes. When a desktop is up already, the new
// process sees it and ends at once.
#include <windows.h>

int main() {
  wchar_t command[] = L"C:\\windows\\system32\\explorer.exe /desktop";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return 1;
  }
  // Idle means the desktop's window is made and its message loop waits for input.
  const DWORD idle = WaitForInputIdle(process.hProcess, INFINITE);
  const bool endedAtOnce = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return idle == 0 || endedAtOnce ? 0 : 1;
}
