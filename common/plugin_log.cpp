#include "plugin_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "plugin_version.h"

namespace {

// DllMain opens and closes it; set-up writes to it on a game thread.
std::atomic<HANDLE> gLog{INVALID_HANDLE_VALUE};

constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";

void FormatArguments(char* text, int size, const char* format, va_list arguments) {
  // msvcrt's _vsnprintf does not terminate a text it had to cut.
  _vsnprintf(text, static_cast<std::size_t>(size - 1), format, arguments);
  text[size - 1] = '\0';
}

}  // namespace

void StartPluginLog(HMODULE module, const char* pluginName) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  // The DLL's own name, whatever it was renamed to, with its extension (if any) replaced.
  DWORD nameEnd = length;
  for (DWORD i = length; i > 0 && path[i - 1] != L'\\' && path[i - 1] != L'/'; --i) {
    if (path[i - 1] == L'.') {
      nameEnd = i - 1;
      break;
    }
  }
  const wchar_t extension[] = L".log";
  if (nameEnd + sizeof extension / sizeof extension[0] > MAX_PATH) return;
  for (DWORD i = 0; i < sizeof extension / sizeof extension[0]; ++i) path[nameEnd + i] = extension[i];
  // Appending only: each line goes to the end as one write, whichever thread writes it.
  const HANDLE log = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log != INVALID_HANDLE_VALUE) {
    DWORD written;
    WriteFile(log, Utf8ByteOrderMark, sizeof Utf8ByteOrderMark - 1, &written, nullptr);
  }
  gLog.store(log, std::memory_order_relaxed);
  LogLine("%s %s", pluginName, PLUGIN_VERSION);
}

void StopPluginLog() {
  const HANDLE log = gLog.exchange(INVALID_HANDLE_VALUE, std::memory_order_relaxed);
  if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
}

void LogLine(const char* format, ...) {
  const HANDLE log = gLog.load(std::memory_order_relaxed);
  if (log == INVALID_HANDLE_VALUE) return;
  char line[MostLogLineLength + 2];
  va_list arguments;
  va_start(arguments, format);
  FormatArguments(line, MostLogLineLength + 1, format, arguments);
  va_end(arguments);
  std::size_t length = std::strlen(line);
  line[length++] = '\r';
  line[length++] = '\n';
  DWORD written;
  WriteFile(log, line, static_cast<DWORD>(length), &written, nullptr);
}

void FormatText(char* text, int size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatArguments(text, size, format, arguments);
  va_end(arguments);
}

Utf8Text InUtf8(const wchar_t* text) {
  Utf8Text utf8;
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.text, sizeof utf8.text, nullptr, nullptr) == 0)
    utf8.text[0] = '\0';
  return utf8;
}

void ModulePath(HMODULE module, wchar_t (&path)[MAX_PATH]) {
  if (GetModuleFileNameW(module, path, MAX_PATH) == 0) path[0] = L'\0';
  // Windows XP leaves a path it had to cut unterminated.
  path[MAX_PATH - 1] = L'\0';
}

Utf8Text ModulePathInUtf8(HMODULE module) {
  wchar_t path[MAX_PATH];
  ModulePath(module, path);
  return InUtf8(path);
}
