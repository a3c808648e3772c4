/*
 * Reads a plug-in's log from the folder its DLL was loaded from, checks the UTF-8 byte order mark
 * and splits the text into CR LF lines. It also builds the exact strings a test expects to find in
 * the log: module paths, addresses and the standard line forms.
 */
#include "plugin_log_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "module_folder.h"

std::vector<std::string> LogBeside(HMODULE module, const char* logName) {
  std::ifstream file(ModuleFolder(module) / logName, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  // A missing or empty log gives no lines and no failed expectation.
  if (text.empty()) return lines;
  const std::string byteOrderMark = "\xEF\xBB\xBF";
  EXPECT_EQ(text.substr(0, byteOrderMark.size()), byteOrderMark) << "the log does not start as UTF-8";
  for (std::size_t start = byteOrderMark.size(); start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at the end of the log";
    // A trailing fragment without CR LF fails the expectation and is dropped.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string LogModulePath(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  EXPECT_GT(length, 0u) << "no path for the module";
  return std::filesystem::path(std::wstring(path, length)).u8string();
}

std::string LogAddress(std::uintptr_t address) {
  char text[16];
  // The address is cut to 32 bits and printed in upper case with at least six hex digits.
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(address));
  return text;
}

std::string CallInstructionAt(std::uintptr_t site) {
  // A displacement field at 0x705B9C gives 0x705B9B, the one-byte call opcode just before it.
  return LogAddress(site - 1);
}

std::string CallSiteLine(std::uintptr_t site, const char* purpose, const std::string& outcome) {
  return "call site " + LogAddress(site) + " (" + purpose + "): " + outcome;
}

std::string NotRecognisedLine(const std::string& why) {
  return "game build not recognised: " + why + "; nothing changed";
}
