// The log each plug-in writes beside its DLL, in the stand-in game: what it says in each situation a
// player may meet, that it tells of a thread start or end only what changed, and that no log is no
// failure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dds_files.h"
#include "game_behaviours.h"
#include "game_code.h"
#include "game_device.h"
#include "game_records.h"
#include "host_call_trace.h"
#include "host_game.h"
#include "module_folder.h"
#include "plugin_module.h"
#include "plugin_version.h"
#include "scratch_folder.h"
#include "stand_in_host.h"

namespace {

constexpr char ShadowPlugin[] = "shadow_resolution.dll";
constexpr char SurfacePlugin[] = "surface_shader.dll";
constexpr char IniFile[] = "extra_resources/orv_shadows.ini";
constexpr std::uint8_t Nop = 0x90;

// In expected lines, the game folder (the working directory) as the plug-in writes it.
constexpr char GameFolder[] = "%GAME%";
constexpr char IniPath[] = "%GAME%\\extra_resources\\orv_shadows.ini";

// The log beside a loaded DLL, line by line; each line must end in CR LF, as Notepad wants.
std::vector<std::string> LogBeside(HMODULE module, const char* logName) {
  std::ifstream file(ModuleFolder(module) + logName, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at the end of the log";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string WorkingDirectory() {
  char folder[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
  return std::string(folder, length);
}

std::vector<std::string> WithGameFolder(const std::vector<std::string>& lines) {
  const std::string folder = WorkingDirectory();
  std::vector<std::string> placed;
  for (std::string line : lines) {
    const std::size_t at = line.find(GameFolder);
    if (at != std::string::npos) line.replace(at, sizeof GameFolder - 1, folder);
    placed.push_back(line);
  }
  return placed;
}

std::string SiteLine(std::uintptr_t site, const char* purpose, const char* outcome) {
  char line[160];
  std::snprintf(line, sizeof line, "call site 0x%06X (%s): %s", static_cast<unsigned>(site), purpose,
                outcome);
  return line;
}

constexpr char Redirected[] = "redirected";
constexpr char NoCall[] = "left untouched: no call instruction there, probably another game build";
constexpr char Unreadable[] = "left untouched: its memory cannot be read, probably another game build";

// The five shadow sites, the one at `index` with its own outcome.
std::vector<std::string> ShadowSiteLines(std::size_t index = 0, const char* outcome = Redirected) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < std::size(HostShadowRasterCallSites); ++i) {
    lines.push_back(
        SiteLine(HostShadowRasterCallSites[i], "shadow raster", i == index ? outcome : Redirected));
  }
  return lines;
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::string SetupSiteLine(const char* outcome) {
  return SiteLine(HostPipelineSetupCallSite, "pipeline set-up", outcome);
}

std::string TextureLine(const char* file, const char* outcome) {
  return std::string("texture %GAME%\\extra_resources\\textures\\") + file + ": " + outcome;
}

// The three creations, then the matrix routines set-up found (Wine's d3dx9_31 here).
std::vector<std::string> CreatedLines(const char* outcome) {
  return {std::string("vertex shader: ") + outcome, std::string("pixel shader: ") + outcome,
          std::string("vertex declaration: ") + outcome, "matrix routines: d3dx9_31.dll"};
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

DWORD WINAPI DoNothing(LPVOID) {
  return 0;
}

void RunThread() {
  HANDLE thread = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

struct LogCase {
  const char* name;
  const char* plugin;
  void (*arrange)();               // the game folder and the game's code before the plug-in loads
  bool setUp;                      // the game runs its pipeline set-up once the plug-in is loaded
  std::vector<std::string> lines;  // after the first, with %GAME% for the game folder
};

const LogCase LogCases[] = {
    {"IniMissing", ShadowPlugin, [] {}, false,
     Joined({std::string("shadow size 128, the default: ") + IniPath + " not found"}, ShadowSiteLines())},
    {"Ini512", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=512\n"); }, false,
     Joined({std::string("shadow size 512, from ") + IniPath}, ShadowSiteLines())},
    {"IniNegative", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=-5\n"); }, false,
     Joined({std::string("shadow size 128, the default: res=\"-5\" in ") + IniPath +
             " is not a positive number"},
            ShadowSiteLines())},
    {"IniNotANumber", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=abc\n"); }, false,
     Joined({std::string("shadow size 128, the default: res=\"abc\" in ") + IniPath +
             " is not a positive number"},
            ShadowSiteLines())},
    {"IniEmptyValue", ShadowPlugin, [] { WriteIni("[pedshadows]\nres=\n"); }, false,
     Joined(
         {std::string("shadow size 128, the default: res=\"\" in ") + IniPath + " is not a positive number"},
         ShadowSiteLines())},
    {"IniWithoutTheSection", ShadowPlugin, [] { WriteIni("[vehicleshadows]\nres=512\n"); }, false,
     Joined({std::string("shadow size 128, the default: no [pedshadows] section in ") + IniPath},
            ShadowSiteLines())},
    {"IniWithoutTheKey", ShadowPlugin, [] { WriteIni("[pedshadows]\nresolution=512\n"); }, false,
     Joined({std::string("shadow size 128, the default: no res= in [pedshadows] of ") + IniPath},
            ShadowSiteLines())},
    {"ShadowSiteNotACall", ShadowPlugin, [] { PatchGameCode(HostShadowRasterCallSites[1] - 1, {Nop}); },
     false,
     Joined({std::string("shadow size 128, the default: ") + IniPath + " not found"},
            ShadowSiteLines(1, NoCall))},
    {"ShadowSiteUnreadable", ShadowPlugin,
     [] {
       DWORD previous;
       VirtualProtect(reinterpret_cast<void*>(HostShadowRasterCallSites[0]), 1, PAGE_NOACCESS, &previous);
     },
     false,
     Joined({std::string("shadow size 128, the default: ") + IniPath + " not found"},
            ShadowSiteLines(0, Unreadable))},
    {"TexturesPresent", SurfacePlugin, [] { WriteTextures(DdsCubeFile(), Dds2DFile()); }, true,
     Joined(
         {SetupSiteLine(Redirected), TextureLine("cubemap.dds", "loaded"), TextureLine("nmap.dds", "loaded")},
         CreatedLines("created"))},
    {"TexturesMissing", SurfacePlugin, [] {}, true,
     Joined({SetupSiteLine(Redirected), TextureLine("cubemap.dds", "not found"),
             TextureLine("nmap.dds", "not found")},
            CreatedLines("created"))},
    {"TexturesCorrupt", SurfacePlugin, [] { WriteTextures("DDS not an image", ""); }, true,
     Joined({SetupSiteLine(Redirected),
             TextureLine("cubemap.dds", "not readable, not an image the game can read"),
             TextureLine("nmap.dds", "not readable, not an image the game can read")},
            CreatedLines("created"))},
    {"TexturesNotCreatable", SurfacePlugin,
     [] {
       WriteTextures(DdsCubeFile(), Dds2DFile());
       SetHostBehaviour(HostFunction::TextureCreate, [](const HostCall&) { return 0u; });
     },
     true,
     Joined({SetupSiteLine(Redirected),
             TextureLine("cubemap.dds", "not creatable, the game made no texture of it"),
             TextureLine("nmap.dds", "not creatable, the game made no texture of it")},
            CreatedLines("created"))},
    {"ShadersRefused", SurfacePlugin,
     [] {
       WriteTextures(DdsCubeFile(), Dds2DFile());
       // D3DERR_INVALIDCALL, and no handle written.
       const HostBehaviour refuse = [](const HostCall&) { return 0x8876086Cu; };
       for (HostFunction function : {HostFunction::CreateVertexShader, HostFunction::CreatePixelShader,
                                     HostFunction::CreateVertexDeclaration})
         SetHostBehaviour(function, refuse);
     },
     true,
     Joined(
         {SetupSiteLine(Redirected), TextureLine("cubemap.dds", "loaded"), TextureLine("nmap.dds", "loaded")},
         CreatedLines("not created, the game refused it"))},
    {"SetupSiteNotACall",
     SurfacePlugin,
     [] { PatchGameCode(HostPipelineSetupCallSite - 1, {Nop}); },
     false,
     {SetupSiteLine(NoCall)}},
};

class PluginLogTest : public testing::Test {
 protected:
  void SetUp() override {
    EnterScratchFolder();
    InstallGameBehaviours();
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
  if (logCase.setUp) RunSetup();
  std::vector<std::string> expected = {FirstLine(logCase.plugin)};
  for (const std::string& line : WithGameFolder(logCase.lines)) expected.push_back(line);
  EXPECT_THAT(LogBeside(module, LogName(logCase.plugin).c_str()), testing::ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(Situations, PluginLogCaseTest, testing::ValuesIn(LogCases),
                         [](const testing::TestParamInfo<LogCase>& test) { return test.param.name; });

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
  for (const std::string& line : WithGameFolder({std::string("shadow size 1024, from ") + IniPath}))
    expected.push_back(line);
  expected.push_back(SiteLine(HostShadowRasterCallSites[3], "shadow raster", NoCall));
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
