// The log each plug-in writes beside its DLL, in the stand-in game: what it says in each situation a
// player may meet, that it tells of a thread start or end only what changed, and that no log is no
// failure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dds_files.h"
#include "game_behaviours.h"
#include "game_code.h"
#include "game_device.h"
#include "game_records.h"
#include "game_thread.h"
#include "host_call_trace.h"
#include "host_game.h"
#include "import_slot.h"
#include "plugin_log_file.h"
#include "plugin_module.h"
#include "plugin_version.h"
#include "profile_service.h"
#include "scratch_folder.h"
#include "stack_words.h"
#include "stand_in_host.h"

namespace {

constexpr char ShadowPlugin[] = "shadow_resolution.dll";
constexpr char SurfacePlugin[] = "surface_shader.dll";
constexpr char IniFile[] = "extra_resources/orv_shadows.ini";
constexpr std::uint8_t Nop = 0x90;

// In expected lines, the game folder (the working directory) as the plug-in writes it, and the d3dx9_31.dll
// the plug-in loaded, by its full path as Windows names it.
constexpr char GameFolder[] = "%GAME%";
constexpr char MatrixLibrary[] = "%D3DX9_31%";
constexpr char IniPath[] = "%GAME%\\extra_resources\\orv_shadows.ini";

std::string WorkingDirectory() {
  char folder[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  return std::string(folder, length);
}

std::vector<std::string> WithPathsPlaced(const std::vector<std::string>& lines) {
  const std::string folder = WorkingDirectory();
  std::vector<std::string> placed;
  for (std::string line : lines) {
    std::size_t at = line.find(GameFolder);
    if (at != std::string::npos) line.replace(at, sizeof GameFolder - 1, folder);
    at = line.find(MatrixLibrary);
    if (at != std::string::npos) {
      HMODULE library = GetModuleHandleA("d3dx9_31.dll");
      EXPECT_NE(library, nullptr) << "no d3dx9_31.dll in the process";
      if (library) line.replace(at, sizeof MatrixLibrary - 1, LogModulePath(library));
    }
    placed.push_back(line);
  }
  return placed;
}

constexpr char Redirected[] = "redirected";
std::vector<std::string> ShadowSiteLines() {
  std::vector<std::string> lines;
  for (std::uintptr_t site : HostShadowRasterCallSites)
    lines.push_back(CallSiteLine(site, "shadow raster", Redirected));
  return lines;
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::string SetupSiteLine(const char* outcome) {
  return CallSiteLine(HostPipelineSetupCallSite, "pipeline set-up", outcome);
}

std::string TextureLine(const char* file, const char* outcome) {
  return std::string("texture %GAME%\\extra_resources\\textures\\") + file + ": " + outcome;
}

// The three creations, then the matrix routines set-up found (Wine's d3dx9_31 here).
std::vector<std::string> CreatedLines(const char* outcome) {
  return {std::string("vertex shader: ") + outcome, std::string("pixel shader: ") + outcome,
          std::string("vertex declaration: ") + outcome, std::string("matrix routines: ") + MatrixLibrary};
}

void WriteIni(const char* content) {
  WriteTextFile(IniFile, content);
}

void WriteTextures(const std::string& cubeMap, const std::string& normalMap) {
  WriteTextFile("extra_resources/textures/cubemap.dds", cubeMap);
  WriteTextFile("extra_resources/textures/nmap.dds", normalMap);
}

void RunSetup() {
  HostCallSite(HostPipelineSetupCallSite)(0, 0, 0, 0);
}

// An editor or sync tool holding the settings file open, for the rest of a test.
HANDLE gHeldIni = INVALID_HANDLE_VALUE;

void HoldIniOpen(DWORD sharing = 0) {
  gHeldIni = CreateFileA(IniFile, GENERIC_READ | GENERIC_WRITE | DELETE, sharing, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(gHeldIni, INVALID_HANDLE_VALUE);
}

std::string ShadowLine(const std::string& text) {
  return "shadow size " + text;
}

std::string Warning(int size) {
  return "warning: shadow size " + std::to_string(size) +
         " is above 4096, the largest many graphics cards can create; five rasters of it may not fit in the "
         "game's memory, and the game may fail to create its shadows";
}

// D3DERR_INVALIDCALL, and no handle written.
std::uint32_t Refuse(const HostCall&) {
  return 0x8876086Cu;
}

constexpr HostFunction Creations[] = {HostFunction::CreateVertexShader, HostFunction::CreatePixelShader,
                                      HostFunction::CreateVertexDeclaration};

std::vector<std::string> SetupLines(const char* created) {
  return Joined({TextureLine("cubemap.dds", "loaded"), TextureLine("nmap.dds", "loaded")},
                CreatedLines(created));
}

// A later set-up says the same but for the matrix routines, which the first one alone finds and logs.
std::vector<std::string> LaterSetupLines(const char* created) {
  std::vector<std::string> lines = SetupLines(created);
  lines.pop_back();
  return lines;
}

// What the game asks of a shadow raster creation, and the row's size when the plug-in changed nothing.
constexpr int RequestedWidth = 64;
constexpr int RequestedHeight = 32;
constexpr int SizeTheGameAsks = -1;

// The size a shadow raster creation gets at a site, by default the last, which no row makes other than a
// call of the game's raster creation; SizeTheGameAsks when the plug-in changed nothing.
void ExpectShadowSize(int size, std::uintptr_t site = HostShadowRasterCallSites[4]) {
  ResetHostCallTrace();
  HostCallSite(site)(RequestedWidth, RequestedHeight, 3, 4);
  const bool unchanged = size == SizeTheGameAsks;
  const auto width = static_cast<std::uint32_t>(unchanged ? RequestedWidth : size);
  const auto height = static_cast<std::uint32_t>(unchanged ? RequestedHeight : size);
  EXPECT_THAT(HostCallTrace(),
              testing::ElementsAre(HostCall{HostFunction::RasterCreate, {width, height, 3, 4}, {}, {}}))
      << "the size that reached the game";
}

// The line for a file in which the service found no [pedshadows], and which begins with UTF-8's byte order
// mark.
std::string NoSectionAfterAByteOrderMarkLine() {
  return ShadowLine("128, the default: no [pedshadows] section in ") + IniPath +
         ", which begins with a UTF-8 byte order mark that Windows' ini routines read as part of its first "
         "line; save it as ANSI, or begin it with a comment line";
}

// The game folder with the settings file, and a folder of the game's data without extra_resources.
void WriteIniAndADataFolder() {
  WriteIni("[pedshadows]\nres=512\n");
  std::filesystem::create_directory("data");
}

struct LogCase {
  const char* name;
  const char* plugin;
  void (*arrange)();               // the game folder and the game's code before the plug-in loads
  void (*play)();                  // what the game does once the plug-in is loaded
  int shadowSize;                  // the size a shadow raster creation then gets; 0: not the shadow plug-in
  std::vector<std::string> lines;  // after the first, with %GAME% for the game folder
};

void Nothing() {}

const LogCase LogCases[] = {
    {"IniMissing", ShadowPlugin, Nothing, Nothing, 128,
     Joined({ShadowLine("128, the default: ") + IniPath + " not found"}, ShadowSiteLines())},
    {"Ini512", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=512\n"); }, Nothing, 512,
     Joined({ShadowLine("512, from ") + IniPath}, ShadowSiteLines())},
    {"IniHeldOpenWithoutSharing", ShadowPlugin,
     [] {
       WriteIni("[pedshadows]\nres=512\n");
       HoldIniOpen();
     },
     Nothing, 128,
     Joined({ShadowLine("128, the default: ") + IniPath + " could not be read"}, ShadowSiteLines())},
    // Held by a program that shares it all, the file is read: what it lacks is said, not that it was locked.
    {"IniWithoutTheSectionHeldOpenSharingEverything", ShadowPlugin,
     [] {
       WriteIni("[vehicleshadows]\nres=512\n");
       HoldIniOpen(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
     },
     Nothing, 128,
     Joined({ShadowLine("128, the default: no [pedshadows] section in ") + IniPath}, ShadowSiteLines())},
    {"IniAboveTheWarningSize", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=8192\n"); }, Nothing, 8192,
     Joined({ShadowLine("8192, from ") + IniPath, Warning(8192)}, ShadowSiteLines())},
    {"IniAtTheWarningSize", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=4096\n"); }, Nothing, 4096,
     Joined({ShadowLine("4096, from ") + IniPath}, ShadowSiteLines())},
    {"IniJustAboveTheWarningSize", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=4097\n"); }, Nothing, 4097,
     Joined({ShadowLine("4097, from ") + IniPath, Warning(4097)}, ShadowSiteLines())},
    {"IniEmptyValue", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=\n"); }, Nothing, 128,
     Joined({ShadowLine("128, the default: res= in [pedshadows] of ") + IniPath + " has no value"},
            ShadowSiteLines())},
    {"IniWithoutTheSection", ShadowPlugin, [] { WriteIni("[vehicleshadows]\nres=512\n"); }, Nothing, 128,
     Joined({ShadowLine("128, the default: no [pedshadows] section in ") + IniPath}, ShadowSiteLines())},
    {"IniWithoutTheKey", ShadowPlugin, [] { WriteIni("[pedshadows]\nresolution=512\n"); }, Nothing, 128,
     Joined({ShadowLine("128, the default: no res= in [pedshadows] of ") + IniPath}, ShadowSiteLines())},
    // An empty section shows only in the list of section names, which compare without regard to case.
    {"IniWithAnEmptySectionInCapitalsThenAnother", ShadowPlugin,
     [] { WriteIni("[PEDSHADOWS]\n[vehicleshadows]\nres=512\n"); }, Nothing, 128,
     Joined({ShadowLine("128, the default: no res= in [pedshadows] of ") + IniPath}, ShadowSiteLines())},
    // Saved as UTF-8 with the byte order mark, and the section misspelt: no profile service finds it.
    {"IniWithAByteOrderMarkAndNoSection", ShadowPlugin,
     [] { WriteIni("\xEF\xBB\xBF[pedshadow]\r\nres=512\r\n"); }, Nothing, 128,
     Joined({NoSectionAfterAByteOrderMarkLine()}, ShadowSiteLines())},
    // The game moves into a data folder as it loads, and back, a thread starting and ending in each: the
    // file last found stays in force, and the move is not news.
    {"WorkingDirectoryMovedIntoASubFolderAndBack", ShadowPlugin, WriteIniAndADataFolder,
     [] {
       std::filesystem::current_path("data");
       RunThread();
       ExpectShadowSize(512);
       std::filesystem::current_path("..");
       RunThread();
     },
     512, Joined({ShadowLine("512, from ") + IniPath}, ShadowSiteLines())},
    {"IniEditedWhileTheWorkingDirectoryIsASubFolder", ShadowPlugin, WriteIniAndADataFolder,
     [] {
       std::filesystem::current_path("data");
       WriteTextFile(std::string("../") + IniFile, "[pedshadows]\nres=1024\n");
       RunThread();
       ExpectShadowSize(1024);
       std::filesystem::current_path("..");
     },
     1024,
     Joined(Joined({ShadowLine("512, from ") + IniPath}, ShadowSiteLines()),
            {ShadowLine("1024, from ") + IniPath})},
    // A game started from another folder moves into its own: the next thread start finds the file there.
    {"LoadedElsewhereThenMovedIntoTheGameFolder", ShadowPlugin,
     [] {
       WriteIni("[pedshadows]\nres=512\n");
       std::filesystem::create_directory("elsewhere");
       std::filesystem::current_path("elsewhere");
     },
     [] {
       std::filesystem::current_path("..");
       RunThread();
     },
     512,
     Joined(Joined({ShadowLine(
                       "128, the default: %GAME%\\elsewhere\\extra_resources\\orv_shadows.ini not found")},
                   ShadowSiteLines()),
            {ShadowLine("512, from ") + IniPath})},
    {"ShadowSiteNotACall",
     ShadowPlugin,
     [] { PatchGameCode(HostShadowRasterCallSites[1] - 1, {Nop}); },
     Nothing,
     SizeTheGameAsks,
     {ShadowLine("128, the default: ") + IniPath + " not found",
      NotRecognisedLine("no call instruction at " + CallInstructionAt(HostShadowRasterCallSites[1]))}},
    {"ShadowSiteUnreadable",
     ShadowPlugin,
     [] {
       DWORD previous;
       VirtualProtect(reinterpret_cast<void*>(HostShadowRasterCallSites[0]), 1, PAGE_NOACCESS, &previous);
     },
     Nothing,
     SizeTheGameAsks,
     {ShadowLine("128, the default: ") + IniPath + " not found",
      NotRecognisedLine("the code at " + CallInstructionAt(HostShadowRasterCallSites[0]) +
                        " cannot be read")}},
    {"TexturesPresent", SurfacePlugin, [] { WriteTextures(DdsCubeFile(), Dds2DFile()); }, RunSetup, 0,
     Joined({SetupSiteLine(Redirected)}, SetupLines("created"))},
    {"TexturesMissing", SurfacePlugin, Nothing, RunSetup, 0,
     Joined({SetupSiteLine(Redirected), TextureLine("cubemap.dds", "not found"),
             TextureLine("nmap.dds", "not found")},
            CreatedLines("created"))},
    {"TexturesCorrupt", SurfacePlugin, [] { WriteTextures("DDS not an image", ""); }, RunSetup, 0,
     Joined({SetupSiteLine(Redirected),
             TextureLine("cubemap.dds", "not readable, not an image the game can read"),
             TextureLine("nmap.dds", "not readable, not an image the game can read")},
            CreatedLines("created"))},
    {"TexturesNotCreatable", SurfacePlugin,
     [] {
       WriteTextures(DdsCubeFile(), Dds2DFile());
       SetHostBehaviour(HostFunction::TextureCreate, [](const HostCall&) { return 0u; });
     },
     RunSetup, 0,
     Joined({SetupSiteLine(Redirected),
             TextureLine("cubemap.dds", "not creatable, the game made no texture of it"),
             TextureLine("nmap.dds", "not creatable, the game made no texture of it")},
            CreatedLines("created"))},
    {"ShadersRefused", SurfacePlugin,
     [] {
       WriteTextures(DdsCubeFile(), Dds2DFile());
       for (HostFunction function : Creations) SetHostBehaviour(function, Refuse);
     },
     RunSetup, 0, Joined({SetupSiteLine(Redirected)}, SetupLines("not created, the game refused it"))},
    // Each set-up the game runs is told in full.
    {"SecondSetup", SurfacePlugin, [] { WriteTextures(DdsCubeFile(), Dds2DFile()); },
     [] {
       RunSetup();
       RunSetup();
     },
     0, Joined(Joined({SetupSiteLine(Redirected)}, SetupLines("created")), LaterSetupLines("created"))},
    // A game that keeps its objects hands the same ones back: created all the same.
    {"SecondSetupGetsTheSameHandles", SurfacePlugin,
     [] {
       WriteTextures(DdsCubeFile(), Dds2DFile());
       for (HostFunction function : Creations) {
         SetHostBehaviour(function, [](const HostCall& call) {
           static int kept;
           WriteOut(call.arguments[1], static_cast<HostHandle>(&kept));
           return 0u;
         });
       }
     },
     [] {
       RunSetup();
       RunSetup();
     },
     0, Joined(Joined({SetupSiteLine(Redirected)}, SetupLines("created")), LaterSetupLines("created"))},
    // A refusal leaves the earlier handle in place; the call's result tells it.
    {"SecondSetupRefused", SurfacePlugin, [] { WriteTextures(DdsCubeFile(), Dds2DFile()); },
     [] {
       RunSetup();
       for (HostFunction function : Creations) SetHostBehaviour(function, Refuse);
       RunSetup();
     },
     0,
     Joined(Joined({SetupSiteLine(Redirected)}, SetupLines("created")),
            LaterSetupLines("not created, the game refused it"))},
    // The game's creations need not return a Direct3D result: the handle each wrote is what counts.
    {"ShadersMadeWhateverTheGameReturns", SurfacePlugin,
     [] {
       WriteTextures(DdsCubeFile(), Dds2DFile());
       for (HostFunction function : Creations) {
         SetHostBehaviour(function, [](const HostCall& call) {
           static int made;
           WriteOut(call.arguments[1], static_cast<HostHandle>(&made));
           return 0xFFFFFFFFu;
         });
       }
     },
     RunSetup, 0, Joined({SetupSiteLine(Redirected)}, SetupLines("created"))},
    {"SecondSetupMakesNothingThoughTheGameReportsSuccess", SurfacePlugin,
     [] { WriteTextures(DdsCubeFile(), Dds2DFile()); },
     [] {
       RunSetup();
       for (HostFunction function : Creations) SetHostBehaviour(function, [](const HostCall&) { return 0u; });
       RunSetup();
     },
     0,
     Joined(Joined({SetupSiteLine(Redirected)}, SetupLines("created")),
            LaterSetupLines("not created, the game refused it"))},
    {"SetupSiteNotACall",
     SurfacePlugin,
     [] { PatchGameCode(HostPipelineSetupCallSite - 1, {Nop}); },
     Nothing,
     0,
     {NotRecognisedLine("no call instruction at " + CallInstructionAt(HostPipelineSetupCallSite))}},
};

class PluginLogTest : public testing::Test {
 protected:
  void SetUp() override {
    EnterScratchFolder();
    InstallGameBehaviours();
  }

  void TearDown() override {
    if (gHeldIni != INVALID_HANDLE_VALUE) CloseHandle(gHeldIni);
    gHeldIni = INVALID_HANDLE_VALUE;
  }

  static std::string FirstLine(const char* plugin) {
    const std::string name(plugin);
    return name.substr(0, name.find('.')) + " " + PLUGIN_VERSION;
  }

  static std::string LogName(const char* plugin) {
    const std::string name(plugin);
    return name.substr(0, name.find('.')) + ".log";
  }
};

class PluginLogCaseTest : public PluginLogTest, public testing::WithParamInterface<LogCase> {};

TEST_P(PluginLogCaseTest, SaysWhatBecameOfEachPart) {
  const LogCase& logCase = GetParam();
  logCase.arrange();
  HMODULE module = LoadFreshInstance(logCase.plugin);
  ASSERT_NE(module, nullptr);
  logCase.play();
  std::vector<std::string> expected = {FirstLine(logCase.plugin)};
  for (const std::string& line : WithPathsPlaced(logCase.lines)) expected.push_back(line);
  EXPECT_THAT(LogBeside(module, LogName(logCase.plugin).c_str()), testing::ElementsAreArray(expected));
  if (logCase.shadowSize != 0) ExpectShadowSize(logCase.shadowSize);
}

INSTANTIATE_TEST_SUITE_P(Situations, PluginLogCaseTest, testing::ValuesIn(LogCases),
                         [](const testing::TestParamInfo<LogCase>& test) { return test.param.name; });

// What the log says of a value that is not just the digits of a size: the number and the text are what
// this system's profile service reads, asked here, and the line quotes the text whenever it is not those
// digits. A long value is quoted by its first 128 characters.
std::vector<std::string> ValueLines(const std::string& value) {
  const int read = ServiceReadingOf(value);
  const std::string size = std::to_string(read);
  const std::string text = ServiceTextOf(value);
  constexpr std::size_t MostQuoted = 128;
  const std::string quoted = text.size() > MostQuoted ? text.substr(0, MostQuoted) + "..." : text;
  if (read <= 0) {
    return {ShadowLine("128, the default: res=\"" + quoted + "\" in ") + IniPath + " reads as " + size +
            ", not a positive size"};
  }
  std::vector<std::string> lines = {text == size
                                        ? ShadowLine(size + ", from ") + IniPath
                                        : ShadowLine(size + ", from res=\"" + quoted + "\" in ") + IniPath};
  if (read > 4096) lines.push_back(Warning(read));
  return lines;
}

struct ValueCase {
  const char* name;
  std::string value;
  const char* edited;  // the value at the next thread start; null: none
};

void PrintTo(const ValueCase& valueCase, std::ostream* out) {
  *out << valueCase.name;
}

const ValueCase ValueCases[] = {
    {"TrailingLetters", "12abc", nullptr},
    {"ThousandsSeparator", "1,024", nullptr},
    {"Hex", "0x20", nullptr},
    {"Negative", "-5", nullptr},
    {"NotANumber", "abc", nullptr},
    {"WrapsToNegative", "3000000000", nullptr},
    {"WrapsToPositive", "99999999999", nullptr},
    {"EditedBetweenTwoThreadStarts", "256", "0x200"},
    // The same size, and a value of the same length that differs only at its end.
    {"EndEditedBetweenTwoThreadStarts", "12abc", "12abd"},
    {"LongestQuotedWhole", "12" + std::string(126, 'x'), nullptr},
    {"QuotedInPart", "12" + std::string(127, 'x'), nullptr},
    // A control character the service reads as the value: quoted as read, not taken for no value.
    {"ControlCharacter", "\x01", nullptr},
};

class PluginLogValueTest : public PluginLogTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(PluginLogValueTest, SaysWhatTheProfileServiceMadeOfTheValue) {
  const ValueCase& valueCase = GetParam();
  WriteIni(("[pedshadows]\nres=" + valueCase.value + "\n").c_str());
  HMODULE module = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(module, nullptr);
  std::vector<std::string> expected = Joined(ValueLines(valueCase.value), ShadowSiteLines());
  if (valueCase.edited) {
    WriteIni(("[pedshadows]\nres=" + std::string(valueCase.edited) + "\n").c_str());
    RunThread();
    expected = Joined(expected, ValueLines(valueCase.edited));
  }
  expected = Joined({FirstLine(ShadowPlugin)}, WithPathsPlaced(expected));
  EXPECT_THAT(LogBeside(module, "shadow_resolution.log"), testing::ElementsAreArray(expected));
  ExpectShadowSize(ShadowSizeTheServiceReads(IniFile));
}

INSTANTIATE_TEST_SUITE_P(Values, PluginLogValueTest, testing::ValuesIn(ValueCases),
                         [](const testing::TestParamInfo<ValueCase>& test) { return test.param.name; });

// A game folder whose name holds letters of no single code page, the DLLs loaded from it: the size from the
// file reaches the game, also after a thread start, and the logs show the folder's real name.
TEST_F(PluginLogTest, AGameFolderNamedInAnyLanguageIsReadAndNamedAsItIs) {
  const std::filesystem::path game =
      std::filesystem::current_path() / L"\u0418\u0433\u0440\u044b \u6e38\u620f";
  std::filesystem::create_directories(game);
  std::filesystem::current_path(game);
  WriteIni("[pedshadows]\nres=512\n");
  WriteTextures(DdsCubeFile(), Dds2DFile());
  HMODULE shadow = LoadInstanceAs(ShadowPlugin, game / ShadowPlugin);
  HMODULE surface = LoadInstanceAs(SurfacePlugin, game / SurfacePlugin);
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(surface, nullptr);
  for (std::uintptr_t site : HostShadowRasterCallSites) ExpectShadowSize(512, site);
  WriteIni("[pedshadows]\nres=1024\n");
  RunThread();
  for (std::uintptr_t site : HostShadowRasterCallSites) ExpectShadowSize(1024, site);
  RunSetup();

  const std::string folder = game.u8string();
  EXPECT_THAT(
      LogBeside(shadow, "shadow_resolution.log"),
      testing::IsSupersetOf({"shadow size 512, from " + folder + "\\extra_resources\\orv_shadows.ini",
                             "shadow size 1024, from " + folder + "\\extra_resources\\orv_shadows.ini"}));
  EXPECT_THAT(LogBeside(surface, "surface_shader.log"),
              testing::Contains("texture " + folder + "\\extra_resources\\textures\\nmap.dds: loaded"));
}

// A section on the file's first line, after UTF-8's byte order mark: found where the profile service skips
// the mark, not found where it reads the mark as part of the line, and the log then says why. Which this
// system's service does is asked here.
TEST_F(PluginLogTest, AByteOrderMarkBeforeTheSectionIsToldWhereTheServiceMissesTheSection) {
  WriteIni("\xEF\xBB\xBF[pedshadows]\r\nres=512\r\n");
  HMODULE module = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(module, nullptr);
  const bool found = GetPrivateProfileIntA("pedshadows", "res", 0, IniFile) == 512;
  const std::string line = found ? ShadowLine("512, from ") + IniPath : NoSectionAfterAByteOrderMarkLine();
  EXPECT_THAT(LogBeside(module, "shadow_resolution.log"), testing::Contains(WithPathsPlaced({line}).front()));
  ExpectShadowSize(found ? 512 : 128);
}

// A player's editor saves the file while the plug-in reads it: after the number, before the words. The
// plug-in sees the file's stamp change under its read and reads again, so the size in force and the log's
// words tell of the same content.
bool gSavedDuringTheRead = false;

UINT WINAPI ReadTheSizeThenSave(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR file) {
  const UINT read = GetPrivateProfileIntW(section, key, defaultValue, file);
  if (!gSavedDuringTheRead) {
    gSavedDuringTheRead = true;
    WriteIni("[pedshadows]\nres=1024\n");
  }
  return read;
}

TEST_F(PluginLogTest, AFileSavedWhileItIsReadIsReadAgain) {
  WriteIni("[pedshadows]\nres=256\n");
  HMODULE module = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(module, nullptr);
  void** slot = ImportSlot(module, "KERNEL32.dll", "GetPrivateProfileIntW");
  ASSERT_NE(slot, nullptr);
  ReplaceImport(slot, reinterpret_cast<void*>(&ReadTheSizeThenSave));
  gSavedDuringTheRead = false;
  WriteIni("[pedshadows]\nres=384\n");
  std::vector<std::string> expected = LogBeside(module, "shadow_resolution.log");
  RunThread();
  ASSERT_TRUE(gSavedDuringTheRead);
  ExpectShadowSize(1024);
  expected.push_back(WithPathsPlaced({ShadowLine("1024, from ") + IniPath}).front());
  EXPECT_EQ(LogBeside(module, "shadow_resolution.log"), expected);
}

TEST_F(PluginLogTest, AThreadStartOrEndAddsOnlyWhatChanged) {
  WriteIni("[pedshadows]\nres=256\n");
  HMODULE module = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(module, nullptr);
  const std::vector<std::string> loaded = LogBeside(module, "shadow_resolution.log");
  RunThread();
  EXPECT_EQ(LogBeside(module, "shadow_resolution.log"), loaded) << "nothing changed, nothing logged";

  WriteIni("[pedshadows]\nres=1024\n");
  PatchGameCode(HostShadowRasterCallSites[3] - 1, {Nop});
  RunThread();
  std::vector<std::string> expected = loaded;
  for (const std::string& line : WithPathsPlaced({std::string("shadow size 1024, from ") + IniPath}))
    expected.push_back(line);
  expected.push_back(CallSiteLine(
      HostShadowRasterCallSites[3], "shadow raster",
      "left untouched: no call instruction at " + CallInstructionAt(HostShadowRasterCallSites[3])));
  EXPECT_EQ(LogBeside(module, "shadow_resolution.log"), expected);
}

TEST_F(PluginLogTest, EachProcessStartsTheLogAfresh) {
  const std::filesystem::path folder = FreshInstanceFolder();
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "shadow_resolution.log") << "a line of an earlier game session\r\n";
  HMODULE module = LoadInstanceAs(ShadowPlugin, folder / ShadowPlugin);
  ASSERT_NE(module, nullptr);
  const std::vector<std::string> lines = LogBeside(module, "shadow_resolution.log");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), FirstLine(ShadowPlugin));
  EXPECT_THAT(lines, testing::Not(testing::Contains("a line of an earlier game session")));
}

TEST_F(PluginLogTest, ARenamedDllInASubFolderLogsBesideItself) {
  const std::filesystem::path folder = FreshInstanceFolder() / "plugins";
  HMODULE module = LoadInstanceAs(ShadowPlugin, folder / "shadows.asi");
  ASSERT_NE(module, nullptr);
  const std::vector<std::string> lines = LogBeside(module, "shadows.log");
  ASSERT_FALSE(lines.empty()) << "no shadows.log beside shadows.asi";
  EXPECT_EQ(lines.front(), FirstLine(ShadowPlugin));
  EXPECT_FALSE(std::filesystem::exists(folder / "shadow_resolution.log"));
}

// A folder the game may not write to, as under Program Files. Wine running as root writes anywhere, so
// here the log's name is taken by a folder, and the log cannot be created all the same. Each plug-in goes
// on as without a log.
TEST_F(PluginLogTest, NoLogWhereItCannotBeWrittenAndTheShadowPluginWorksAsBefore) {
  WriteIni("[pedshadows]\nres=512\n");
  const std::filesystem::path folder = FreshInstanceFolder();
  std::filesystem::create_directories(folder / "shadow_resolution.log");
  HMODULE module = LoadInstanceAs(ShadowPlugin, folder / ShadowPlugin);
  ASSERT_NE(module, nullptr);
  RunThread();
  EXPECT_TRUE(std::filesystem::is_directory(folder / "shadow_resolution.log"));
  ResetHostCallTrace();
  HostCallSite(HostShadowRasterCallSites[0])(64, 32, 3, 4);
  EXPECT_THAT(HostCallTrace(),
              testing::ElementsAre(HostCall{HostFunction::RasterCreate, {512, 512, 3, 4}, {}, {}}));
}

TEST_F(PluginLogTest, NoLogWhereItCannotBeWrittenAndTheSurfacePluginWorksAsBefore) {
  WriteTextures(DdsCubeFile(), Dds2DFile());
  const std::filesystem::path folder = FreshInstanceFolder();
  std::filesystem::create_directories(folder / "surface_shader.log");
  HMODULE module = LoadInstanceAs(SurfacePlugin, folder / SurfacePlugin);
  ASSERT_NE(module, nullptr);
  RunThread();
  ResetHostCallTrace();
  RunSetup();
  EXPECT_TRUE(std::filesystem::is_directory(folder / "surface_shader.log"));
  EXPECT_THAT(HostCallTrace(),
              testing::Contains(testing::Field(&HostCall::function, HostFunction::InstallRenderCallback)));
  EXPECT_NE(GameRenderCallback().callback, nullptr);
}

// The render callback runs per object, every frame: it must never write.
TEST_F(PluginLogTest, DrawingAddsNothingToTheLog) {
  WriteTextures(DdsCubeFile(), Dds2DFile());
  HMODULE module = LoadFreshInstance(SurfacePlugin);
  ASSERT_NE(module, nullptr);
  RunSetup();
  ASSERT_NE(GameRenderCallback().callback, nullptr);
  const std::vector<std::string> setUp = LogBeside(module, "surface_shader.log");

  StandInFrame frame{};
  StandInObject object{0, &frame};
  StandInCamera camera{0, &frame};
  SetActiveCamera(&camera);
  StandInMaterial material{};
  std::vector<std::uint8_t> entry = BuildResourceEntry(
      {nullptr, D3DPT_TRIANGLELIST, 0, {{&material, 0, 3, 0, 1}, {&material, 3, 3, 0, 1}}});
  for (std::uint32_t flags : {0u, HostGeometryTextureFlags, HostGeometryStage2OffWhenUnlitFlag}) {
    GameRenderCallback().callback(reinterpret_cast<HostResourceEntry*>(entry.data()),
                                  reinterpret_cast<HostObject*>(&object), 0, flags);
  }
  EXPECT_EQ(LogBeside(module, "surface_shader.log"), setUp);
}

// A plug-in that redirected nothing is not pinned, so a FreeLibrary unloads it: its log must be closed
// then, free to be read, replaced or deleted.
TEST_F(PluginLogTest, UnloadingClosesTheLog) {
  PatchGameCode(HostPipelineSetupCallSite - 1, {Nop});
  const std::filesystem::path folder = FreshInstanceFolder();
  HMODULE module = LoadInstanceAs(SurfacePlugin, folder / SurfacePlugin);
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(FreeLibrary(module));
  ASSERT_EQ(ModuleAt(reinterpret_cast<std::uintptr_t>(module)), nullptr) << "the plug-in pinned itself";
  EXPECT_TRUE(DeleteFileW((folder / "surface_shader.log").c_str())) << "error " << GetLastError();
}

}  // namespace
