#include "hang_watchdog.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "running_test.h"

namespace {

// A minute natively, where the slowest test takes 1.9 s. Under qemu's i386 emulation (which
// scripts/wine-environment.sh announces with I386_EMULATED) the slowest took 28 s, the first frame a program
// renders; three minutes there leave a hung program, whose start alone takes a minute, well within ctest's
// 600 s.
unsigned long LimitSeconds() {
  return GetEnvironmentVariableA("I386_EMULATED", nullptr, 0) > 0 ? 180 : 60;
}

// Takes no lock of GoogleTest's, the standard streams' or the loader's, which the hung test may hold: it
// formats into its own buffer, writes with one system call and ends the process without ExitProcess,
// which waits for the loader lock.
// Set when the tests are done; the watchdog then ends, so no thread of it is left for the process's exit
// to tear down, which qemu's emulation does not survive.
HANDLE gTestsDone = nullptr;
HANDLE gWatchdog = nullptr;

DWORD WINAPI EndHungTests(void*) {
  const unsigned long limitSeconds = LimitSeconds();
  for (;;) {
    if (WaitForSingleObject(gTestsDone, 1000) == WAIT_OBJECT_0) return 0;
    const std::uint64_t start = RunningTestStart();
    if (start == 0 || GetTickCount64() - start <= limitSeconds * 1000ull) continue;
    char text[1024];
    const int length =
        std::snprintf(text, sizeof text, "\nhang: test %s ran longer than %lu s; ending the program\n",
                      RunningTestName(), limitSeconds);
    // The test ended while its name was copied.
    if (RunningTestStart() != start) continue;
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text,
              static_cast<DWORD>(std::min<int>(length, sizeof text - 1)), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), ERROR_TIMEOUT);
  }
}

}  // namespace

void EndProcessOnHang() {
  gTestsDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gWatchdog = gTestsDone ? CreateThread(nullptr, 0, EndHungTests, nullptr, 0, nullptr) : nullptr;
  if (!gWatchdog) {
    std::fprintf(stderr, "hang watchdog: cannot start (error %lu)\n", GetLastError());
    std::exit(EXIT_FAILURE);
  }
}

void StopHangWatchdog() {
  SetEvent(gTestsDone);
  WaitForSingleObject(gWatchdog, INFINITE);
  CloseHandle(gWatchdog);
  CloseHandle(gTestsDone);
}
