#include "crash_report.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "plugin_module.h"
#include "running_test.h"

namespace {

// The access violation's kind, from its first parameter.
const char* AccessKind(ULONG_PTR kind) {
  switch (kind) {
    case EXCEPTION_READ_FAULT:
      return "reading";
    case EXCEPTION_WRITE_FAULT:
      return "writing";
    case EXCEPTION_EXECUTE_FAULT:
      return "executing";
  }
  return "accessing";
}

// "name.dll+0x1234", or "no module" for an address outside every module (the game's code area is part of
// the test program).
void DescribeLocation(const void* address, char* text, int size) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  HMODULE module = ModuleAt(at);
  char path[MAX_PATH];
  if (!module || !ModuleContains(module, at) || GetModuleFileNameA(module, path, MAX_PATH) == 0) {
    std::snprintf(text, static_cast<std::size_t>(size), "no module");
    return;
  }
  const char* name = path;
  for (const char* c = path; *c; ++c) {
    if (*c == '\\' || *c == '/') name = c + 1;
  }
  std::snprintf(text, static_cast<std::size_t>(size), "%s+0x%lx", name,
                static_cast<unsigned long>(at - reinterpret_cast<std::uintptr_t>(module)));
}

// Runs on the crashing thread, maybe on a broken stack or heap: it formats into its own buffers and writes
// with one system call, takes no lock of GoogleTest's or the standard streams' (only the loader's, to name
// the module) and ends the process at once.
LONG WINAPI ReportAndEnd(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  char location[MAX_PATH + 16];
  DescribeLocation(record.ExceptionAddress, location, sizeof location);
  char access[64] = "";
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
    std::snprintf(access, sizeof access, " (access violation %s 0x%08lx)",
                  AccessKind(record.ExceptionInformation[0]),
                  static_cast<unsigned long>(record.ExceptionInformation[1]));
  }
  char running[600] = "while no test ran";
  if (RunningTestName()[0] != '\0') std::snprintf(running, sizeof running, "in test %s", RunningTestName());
  char text[1024];
  const int length =
      std::snprintf(text, sizeof text, "\ncrash: exception 0x%08lx%s at 0x%08lx (%s) on thread %lu, %s\n",
                    static_cast<unsigned long>(record.ExceptionCode), access,
                    static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(record.ExceptionAddress)),
                    location, static_cast<unsigned long>(GetCurrentThreadId()), running);
  if (length > 0) {
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text,
              static_cast<DWORD>(std::min<int>(length, sizeof text - 1)), &written, nullptr);
  }
  TerminateProcess(GetCurrentProcess(), record.ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void EndProcessOnCrash() {
  SetUnhandledExceptionFilter(ReportAndEnd);
}
