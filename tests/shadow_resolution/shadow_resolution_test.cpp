// shadow_resolution.dll loaded into the stand-in game, driven through the game's five shadow raster
// call sites.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winternl.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_code.h"
#include "game_thread.h"
#include "host_call_trace.h"
#include "host_game.h"
#include "import_call_count.h"
#include "import_slot.h"
#include "plugin_log_file.h"
#include "plugin_module.h"
#include "profile_service.h"
#include "scratch_folder.h"
#include "stand_in_host.h"

namespace {

constexpr char PluginFile[] = "shadow_resolution.dll";
constexpr char IniFile[] = "extra_resources/orv_shadows.ini";
constexpr std::uint32_t GameRasterResult = 0x0DA7A000;

// What the game asks for at a shadow site: a size the plug-in must override, and two arguments it must
// pass through.
constexpr int RequestedWidth = 64;
constexpr int RequestedHeight = 32;
constexpr std::uint32_t Third = 0x11223344;
constexpr std::uint32_t Fourth = 0x55667788;

// Puts the game's own displacement back at a site, as if the plug-in had never written it.
DWORD WINAPI RestoreGameCall(LPVOID site) {
  RetargetCall(reinterpret_cast<std::uintptr_t>(site), HostRasterCreateAddress);
  return 0;
}

class ShadowResolutionTest : public testing::Test {
 protected:
  void SetUp() override {
    EnterScratchFolder();
    // The game's raster creation answers with a value derived from the width, so a test sees both the
    // size that reached the game and that its result came back unchanged.
    SetHostBehaviour(HostFunction::RasterCreate,
                     [](const HostCall& call) { return GameRasterResult + call.arguments[0]; });
  }

  static HMODULE LoadShadowPlugin() {
    HMODULE module = LoadFreshInstance(PluginFile);
    EXPECT_NE(module, nullptr) << "cannot load " << PluginFile;
    return module;
  }

  // Executes the game's raster creation at `site` and returns the size the game was asked for.
  static int CreateShadowRaster(std::uintptr_t site) {
    ResetHostCallTrace();
    const std::uint32_t result = HostCallSite(site)(RequestedWidth, RequestedHeight, Third, Fourth);
    const std::vector<HostCall> trace = HostCallTrace();
    EXPECT_EQ(trace.size(), 1u);
    if (trace.size() != 1) return -1;
    const HostCall& call = trace[0];
    EXPECT_EQ(call.function, HostFunction::RasterCreate);
    EXPECT_EQ(call.arguments[0], call.arguments[1]) << "width and height differ";
    EXPECT_EQ(call.arguments[2], Third);
    EXPECT_EQ(call.arguments[3], Fourth);
    EXPECT_EQ(result, GameRasterResult + call.arguments[0])
        << "the game's result did not come back unchanged";
    return static_cast<int>(call.arguments[0]);
  }

  static void ExpectAllSitesCreate(int resolution) {
    for (std::uintptr_t site : HostShadowRasterCallSites) {
      EXPECT_EQ(CreateShadowRaster(site), resolution) << "site 0x" << std::hex << site;
    }
  }
};

TEST_F(ShadowResolutionTest, WithoutThePluginTheGameCreatesTheSizeItAsksFor) {
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    ASSERT_EQ(CallTarget(site), HostRasterCreateAddress);
    ResetHostCallTrace();
    HostCallSite(site)(RequestedWidth, RequestedHeight, Third, Fourth);
    EXPECT_THAT(HostCallTrace(),
                testing::ElementsAre(HostCall{
                    HostFunction::RasterCreate, {RequestedWidth, RequestedHeight, Third, Fourth}, {}, {}}));
  }
}

TEST_F(ShadowResolutionTest, EverySiteReachesOneHookInsideThePlugin) {
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  const std::uintptr_t hook = CallTarget(HostShadowRasterCallSites[0]);
  EXPECT_TRUE(ModuleContains(module, hook));
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    EXPECT_EQ(CallTarget(site), hook) << "site 0x" << std::hex << site;
  }
  ExpectAllSitesCreate(DefaultShadowSize);
}

TEST_F(ShadowResolutionTest, RelocatedPluginStillReachesItsHook) {
  OccupyPreferredBase();
  WriteTextFile(IniFile, "[pedshadows]\nres=256\n");

  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  ASSERT_NE(module, reinterpret_cast<HMODULE>(PluginPreferredBase));
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    EXPECT_TRUE(ModuleContains(module, CallTarget(site))) << "site 0x" << std::hex << site;
  }
  ExpectAllSitesCreate(256);
}

TEST_F(ShadowResolutionTest, OnlyTheFiveDisplacementFieldsChange) {
  const GameCodeSnapshot before = SnapshotGameCode();
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  const GameCodeSnapshot after = SnapshotGameCode();

  std::vector<std::uintptr_t> fields;
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    for (std::uintptr_t byte = site; byte < site + 4; ++byte) fields.push_back(byte);
    EXPECT_TRUE(ModuleContains(module, CallTarget(site))) << "site 0x" << std::hex << site;
  }
  // A byte of a new displacement may equal the old one (the hook's address may end as the game's function
  // does), so each changed byte is checked to lie in a field, not each field byte to change.
  for (std::uintptr_t byte : ChangedCodeBytes(before, after)) {
    EXPECT_THAT(fields, testing::Contains(byte)) << "byte 0x" << std::hex << byte;
  }
  EXPECT_EQ(after.protections, before.protections);
}

TEST_F(ShadowResolutionTest, ThreadAttachAndDetachTakeBackACallLedBackToTheGame) {
  ASSERT_NE(LoadShadowPlugin(), nullptr);
  const GameCodeSnapshot loaded = SnapshotGameCode();
  const std::uintptr_t site = HostShadowRasterCallSites[2];

  // Attach: a field put back to the game's displacement is redirected again when a thread starts.
  RestoreGameCall(reinterpret_cast<LPVOID>(site));
  RunThread();
  EXPECT_TRUE(ChangedCodeBytes(loaded, SnapshotGameCode()).empty());

  // Detach: the thread restores the field after its own attach ran; only its detach can redirect it again.
  RunThread(RestoreGameCall, reinterpret_cast<LPVOID>(site));
  const GameCodeSnapshot afterDetach = SnapshotGameCode();
  EXPECT_TRUE(ChangedCodeBytes(loaded, afterDetach).empty());
  EXPECT_EQ(afterDetach.protections, loaded.protections);
}

TEST_F(ShadowResolutionTest, AThreadStartRereadsTheIni) {
  WriteTextFile(IniFile, "[pedshadows]\nres=256\n");
  ASSERT_NE(LoadShadowPlugin(), nullptr);
  ExpectAllSitesCreate(256);

  WriteTextFile(IniFile, "[pedshadows]\nres=1024\n");
  ExpectAllSitesCreate(256);  // nothing re-reads the file until a thread starts or ends

  RunThread();
  ExpectAllSitesCreate(1024);
}

FILETIME LastWriteTime(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  EXPECT_TRUE(GetFileAttributesExA(path, GetFileExInfoStandard, &data));
  return data.ftLastWriteTime;
}

void SetLastWriteTime(const char* path, const FILETIME& time) {
  HANDLE file =
      CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
  CloseHandle(file);
}

FILETIME MinutesFromNow(int minutes) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
  time.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(minutes) * 60 * 10000000);  // 100 ns units
  return {time.LowPart, time.HighPart};
}

// A file saved `minutesAgo`, whose stamp the plug-in may trust.
void WriteSettledIni(const std::string& content, int minutesAgo) {
  WriteTextFile(IniFile, content);
  SetLastWriteTime(IniFile, MinutesFromNow(-minutesAgo));
}

// The time of the file's last change of content or attributes, which a copy over it sets; 0 where the
// drive keeps none.
LONGLONG ChangeTime(const char* path) {
  HANDLE file =
      CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  FILE_BASIC_INFO info{};
  EXPECT_TRUE(GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info)) << path;
  CloseHandle(file);
  return info.ChangeTime.QuadPart;
}

// Two saves in one tick of the file system's clock, of the same length: the file's stamp cannot tell them
// apart, yet the second is read.
TEST_F(ShadowResolutionTest, ASecondSaveOfTheSameLengthAndTimeIsRead) {
  WriteTextFile(IniFile, "[pedshadows]\nres=256\n");
  const FILETIME saved = LastWriteTime(IniFile);
  ASSERT_NE(LoadShadowPlugin(), nullptr);
  ExpectAllSitesCreate(256);

  WriteTextFile(IniFile, "[pedshadows]\nres=512\n");
  SetLastWriteTime(IniFile, saved);
  RunThread();
  ExpectAllSitesCreate(512);
}

// The plug-in's stamp query as a drive that keeps no change time (FAT) answers it: 0.
using QueryFullAttributes = NTSTATUS(NTAPI*)(POBJECT_ATTRIBUTES, PFILE_NETWORK_OPEN_INFORMATION);
QueryFullAttributes gQueryFullAttributes = nullptr;

NTSTATUS NTAPI QueryWithoutChangeTime(POBJECT_ATTRIBUTES attributes,
                                      PFILE_NETWORK_OPEN_INFORMATION information) {
  const NTSTATUS status = gQueryFullAttributes(attributes, information);
  if (NT_SUCCESS(status)) information->ChangeTime.QuadPart = 0;
  return status;
}

// The plug-in's stamp query led through one that answers as a drive that keeps no change time (FAT) does,
// until the test ends.
class StampWithoutChangeTime {
 public:
  explicit StampWithoutChangeTime(HMODULE module)
      : slot_(ImportSlot(module, "ntdll.dll", "NtQueryFullAttributesFile")) {
    EXPECT_NE(slot_, nullptr);
    if (slot_)
      gQueryFullAttributes = reinterpret_cast<QueryFullAttributes>(
          ReplaceImport(slot_, reinterpret_cast<void*>(&QueryWithoutChangeTime)));
  }
  ~StampWithoutChangeTime() {
    if (slot_) ReplaceImport(slot_, reinterpret_cast<void*>(gQueryFullAttributes));
  }
  StampWithoutChangeTime(const StampWithoutChangeTime&) = delete;
  StampWithoutChangeTime& operator=(const StampWithoutChangeTime&) = delete;

 private:
  void** slot_;
};

// Where no change time tells two saves of the same length in one tick of the file times apart, the
// second is read all the same: the first read was made too soon after the plug-in first saw the stamp.
TEST_F(ShadowResolutionTest, ASecondSaveOfTheSameLengthAndTimeIsReadWhereTheDriveKeepsNoChangeTime) {
  WriteTextFile(IniFile, "[pedshadows]\nres=256\n");
  const FILETIME saved = LastWriteTime(IniFile);
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  const StampWithoutChangeTime fat(module);
  RunThread();  // the stamp lost its change time: read again
  ExpectAllSitesCreate(256);

  WriteTextFile(IniFile, "[pedshadows]\nres=512\n");
  SetLastWriteTime(IniFile, saved);
  RunThread();
  ExpectAllSitesCreate(512);
}

// A preset copied over the file keeps the preset's last-write time, here the file's own, and is as long:
// only the change time the copy sets tells them apart.
TEST_F(ShadowResolutionTest, APresetOfTheSameLengthAndTimeCopiedOverTheFileIsRead) {
  constexpr char Preset[] = "presets/sharp.ini";
  WriteSettledIni("[pedshadows]\nres=256\n", 10);
  WriteTextFile(Preset, "[pedshadows]\nres=512\n");
  const FILETIME saved = LastWriteTime(IniFile);
  SetLastWriteTime(Preset, saved);
  ASSERT_NE(LoadShadowPlugin(), nullptr);
  ExpectAllSitesCreate(256);

  const LONGLONG changed = ChangeTime(IniFile);
  if (changed == 0) GTEST_SKIP() << "the drive keeps no change time";
  // The file system's clock ticks coarsely: a copy within the tick of the last change is made again, as a
  // player's copy a moment later would be.
  for (int copy = 1; ChangeTime(IniFile) == changed; ++copy) {
    ASSERT_LE(copy, 1000) << "the change time stays";
    if (copy > 1) Sleep(1);
    ASSERT_TRUE(CopyFileW(L"presets\\sharp.ini", L"extra_resources\\orv_shadows.ini", FALSE));
  }
  const FILETIME copied = LastWriteTime(IniFile);
  ASSERT_EQ(CompareFileTime(&saved, &copied), 0) << "the copy has a time of its own";
  RunThread();
  ExpectAllSitesCreate(512);
}

// An editor that saves safely, or a sync client, holds the file open with delete access and shares it all.
TEST_F(ShadowResolutionTest, AFileHeldOpenSharingEverythingIsRead) {
  WriteTextFile(IniFile, "[pedshadows]\nres=256\n");
  ASSERT_NE(LoadShadowPlugin(), nullptr);
  HANDLE held =
      CreateFileA(IniFile, GENERIC_READ | GENERIC_WRITE | DELETE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const char edited[] = "[pedshadows]\nres=1024\n";
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(held, edited, sizeof edited - 1, &written, nullptr));
  RunThread();
  ExpectAllSitesCreate(1024);
  CloseHandle(held);
}

// A program that held the file without sharing lets go of it without changing it: its stamp stays the
// same, and the file is read all the same at the next thread start.
TEST_F(ShadowResolutionTest, AFileHeldWithoutSharingIsReadOnceLetGo) {
  WriteSettledIni("[pedshadows]\nres=512\n", 2);
  HANDLE held = CreateFileA(IniFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_NE(LoadShadowPlugin(), nullptr);
  ExpectAllSitesCreate(DefaultShadowSize);
  CloseHandle(held);
  RunThread();
  ExpectAllSitesCreate(512);
}

// The profile service as it answers for a file it cannot read, while the plug-in itself can open it: as
// Windows' service may when another program holds the file in a way its own open does not share.
UINT WINAPI UnreadableIntW(LPCWSTR, LPCWSTR, INT defaultValue, LPCWSTR) {
  return static_cast<UINT>(defaultValue);
}
DWORD WINAPI UnreadableStringW(LPCWSTR, LPCWSTR, LPCWSTR defaultValue, LPWSTR text, DWORD size, LPCWSTR) {
  lstrcpynW(text, defaultValue, static_cast<int>(size));
  return static_cast<DWORD>(lstrlenW(text));
}
DWORD WINAPI UnreadableSectionW(LPCWSTR, LPWSTR lines, DWORD, LPCWSTR) {
  lines[0] = lines[1] = L'\0';
  return 0;
}
DWORD WINAPI UnreadableSectionNamesW(LPWSTR names, DWORD, LPCWSTR) {
  names[0] = names[1] = L'\0';
  return 0;
}
using ImportReplacements = std::vector<std::pair<const char*, void*>>;
const ImportReplacements UnreadableProfileService = {
    {"GetPrivateProfileIntW", reinterpret_cast<void*>(&UnreadableIntW)},
    {"GetPrivateProfileStringW", reinterpret_cast<void*>(&UnreadableStringW)},
    {"GetPrivateProfileSectionW", reinterpret_cast<void*>(&UnreadableSectionW)},
    {"GetPrivateProfileSectionNamesW", reinterpret_cast<void*>(&UnreadableSectionNamesW)}};

// Leads each named KERNEL32 import of the plug-in to its replacement; gives back each slot led with the
// function it held.
std::vector<std::pair<void**, void*>> LeadImports(HMODULE module, const ImportReplacements& replacements) {
  std::vector<std::pair<void**, void*>> led;
  for (const auto& [name, replacement] : replacements) {
    void** slot = ImportSlot(module, "KERNEL32.dll", name);
    EXPECT_NE(slot, nullptr) << name;
    if (slot) led.emplace_back(slot, ReplaceImport(slot, replacement));
  }
  return led;
}

void PutImportsBack(const std::vector<std::pair<void**, void*>>& led) {
  for (const auto& [slot, function] : led) ReplaceImport(slot, function);
}

// The file the service could not read is said to lack the section, the default applies, and the file is
// read again at the next thread start though its stamp stays the same.
TEST_F(ShadowResolutionTest, AFileTheProfileServiceCouldNotReadIsReadAgain) {
  WriteSettledIni("[pedshadows]\nres=512\n", 2);
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  const std::vector<std::pair<void**, void*>> service = LeadImports(module, UnreadableProfileService);
  ASSERT_EQ(service.size(), UnreadableProfileService.size());
  WriteSettledIni("[pedshadows]\nres=256\n", 1);
  RunThread();
  ExpectAllSitesCreate(DefaultShadowSize);

  PutImportsBack(service);
  RunThread();
  ExpectAllSitesCreate(256);
}

bool ReadsSettings(const std::string& name) {
  return name.find("PrivateProfile") != std::string::npos || name.rfind("CreateFile", 0) == 0 ||
         name.rfind("OpenFile", 0) == 0 || name.rfind("ReadFile", 0) == 0;
}

// Every thread the game starts or ends runs DllMain under the loader lock: with the file as it was, only
// its stamp is asked for.
TEST_F(ShadowResolutionTest, AThreadStartAndEndWithNothingChangedReadNothing) {
  WriteSettledIni("[pedshadows]\nres=256\n", 2);
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  ImportCallCount reads(module, "KERNEL32.dll", ReadsSettings);
  ASSERT_THAT(reads.Names(), testing::Contains("GetPrivateProfileIntW"));
  RunThread();
  EXPECT_EQ(reads.Calls(), 0) << "counted: " << testing::PrintToString(reads.Names());

  WriteSettledIni("[pedshadows]\nres=512\n", 1);
  RunThread();
  EXPECT_GT(reads.Calls(), 0);
  ExpectAllSitesCreate(512);
}

// Thread starts until one reads nothing: from then on the plug-in trusts the file's stamp. A few seconds at
// most, longer than the coarsest tick of a file's time.
bool TrustsTheStamp(HMODULE module) {
  ImportCallCount reads(module, "KERNEL32.dll", ReadsSettings);
  constexpr int MostThreads = 40;
  for (int thread = 0; thread < MostThreads; ++thread) {
    const long before = reads.Calls();
    RunThread();
    if (reads.Calls() == before) return true;
    Sleep(100);
  }
  return false;
}

// A file the plug-in trusts, rewritten with another length and given its old last-write time back (a copy
// that keeps the source's time, a tool that puts the time back): the stamp tells the change, by the change
// time where the drive keeps one and by the size alone where it does not (FAT). The profile service keeps a
// copy of the file it read and trusts it while the file's time stays the same and is more than a moment
// old, so the plug-in must let that copy go, too.
class SettledFileRewrittenTest : public ShadowResolutionTest, public testing::WithParamInterface<bool> {};

TEST_P(SettledFileRewrittenTest, AnotherLengthWithItsOldTimeIsRead) {
  WriteSettledIni("[pedshadows]\nres=256\n", 2);
  const FILETIME saved = LastWriteTime(IniFile);
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  std::optional<StampWithoutChangeTime> fat;
  if (GetParam()) fat.emplace(module);
  ASSERT_TRUE(TrustsTheStamp(module)) << "every thread start reads the file";
  ExpectAllSitesCreate(256);

  WriteTextFile(IniFile, "[pedshadows]\nres=1024\n");
  SetLastWriteTime(IniFile, saved);
  RunThread();
  ExpectAllSitesCreate(1024);
}

INSTANTIATE_TEST_SUITE_P(Drives, SettledFileRewrittenTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) {
                           return test.param ? "WithoutChangeTime" : "WithChangeTime";
                         });

// Another program locked the file's bytes (LockFileEx): Windows then refuses every read of them with
// ERROR_LOCK_VIOLATION, the profile service's own reads too, though the file opens. Wine opens and reads a
// locked file all the same, so the lock is planted through the plug-in's import table: its ReadFile fails
// as Windows' would, and its profile service answers as Windows' does for a file it could not read.
BOOL WINAPI LockedReadFile(HANDLE, LPVOID, DWORD, LPDWORD read, LPOVERLAPPED) {
  if (read) *read = 0;
  SetLastError(ERROR_LOCK_VIOLATION);
  return FALSE;
}

// The file whose bytes are locked could not be read: the default applies and the log says so; once the
// lock is gone, the next thread start reads it, though its stamp stayed the same.
TEST_F(ShadowResolutionTest, AFileWhoseBytesAreLockedIsReadOnceTheLockIsGone) {
  WriteSettledIni("[pedshadows]\nres=512\n", 2);
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  ImportReplacements locked = UnreadableProfileService;
  locked.emplace_back("ReadFile", reinterpret_cast<void*>(&LockedReadFile));
  const std::vector<std::pair<void**, void*>> lock = LeadImports(module, locked);
  ASSERT_EQ(lock.size(), locked.size());
  std::vector<std::string> log = LogBeside(module, "shadow_resolution.log");
  const std::string file = (std::filesystem::current_path() / "extra_resources\\orv_shadows.ini").u8string();
  WriteSettledIni("[pedshadows]\nres=256\n", 1);
  RunThread();
  ExpectAllSitesCreate(DefaultShadowSize);
  log.push_back("shadow size 128, the default: " + file + " could not be read");
  EXPECT_EQ(LogBeside(module, "shadow_resolution.log"), log);

  PutImportsBack(lock);
  RunThread();
  ExpectAllSitesCreate(256);
  log.push_back("shadow size 256, from " + file);
  EXPECT_EQ(LogBeside(module, "shadow_resolution.log"), log);
}

// Files whose stamp the file's own time never lets the plug-in trust: just saved, dated ahead of the
// system's clock, or without any section, and the profile service's answer for them the same.
struct QuietCase {
  const char* name;
  const char* content;
  int minutesAhead;  // the file's last-write time from now
};

void PrintTo(const QuietCase& quietCase, std::ostream* out) {
  *out << quietCase.name;
}

class ShadowQuietTest : public ShadowResolutionTest, public testing::WithParamInterface<QuietCase> {};

// Once the plug-in has known a stamp for 2 s by its own clock, a read trusts it, and thread starts and
// ends read nothing more.
TEST_P(ShadowQuietTest, TwoSecondsOnAThreadStartAndEndReadNothing) {
  WriteTextFile(IniFile, GetParam().content);
  if (GetParam().minutesAhead != 0) SetLastWriteTime(IniFile, MinutesFromNow(GetParam().minutesAhead));
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  // The plug-in first saw the stamp before it was loaded; the wait is counted from after.
  const ULONGLONG loaded = GetTickCount64();
  while (GetTickCount64() - loaded < 2100) Sleep(50);
  RunThread();

  ImportCallCount reads(module, "KERNEL32.dll", ReadsSettings);
  ASSERT_THAT(reads.Names(), testing::Contains("GetPrivateProfileIntW"));
  RunThread();
  RunThread();
  EXPECT_EQ(reads.Calls(), 0) << "counted: " << testing::PrintToString(reads.Names());
  ExpectAllSitesCreate(ShadowSizeTheServiceReads(IniFile));
}

const QuietCase QuietCases[] = {
    {"SavedJustNow", "[pedshadows]\nres=256\n", 0},
    {"DatedAnHourAhead", "[pedshadows]\nres=256\n", 60},
    {"WithoutAnySection", "; sharper shadows\nres=512\n", 0},
};

INSTANTIATE_TEST_SUITE_P(Files, ShadowQuietTest, testing::ValuesIn(QuietCases),
                         [](const testing::TestParamInfo<QuietCase>& test) { return test.param.name; });

TEST_F(ShadowResolutionTest, FreeLibraryLeavesTheRedirectsWorking) {
  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  FreeLibrary(module);
  FreeLibrary(module);

  const std::uintptr_t hook = CallTarget(HostShadowRasterCallSites[0]);
  EXPECT_EQ(ModuleAt(hook), module) << "the plug-in was unloaded while the game still calls it";
  ExpectAllSitesCreate(DefaultShadowSize);
}

// One site without a call instruction means another game build: no site is written, and the game keeps
// creating the sizes it asks for.
TEST_F(ShadowResolutionTest, ASiteWithoutACallInstructionLeavesEverySiteAlone) {
  const std::uintptr_t site = HostShadowRasterCallSites[1];
  constexpr std::uint8_t Nop = 0x90;
  PatchGameCode(site - 1, {Nop});
  const GameCodeSnapshot before = SnapshotGameCode();

  HMODULE module = LoadShadowPlugin();
  ASSERT_NE(module, nullptr);
  EXPECT_THAT(ChangedCodeBytes(before, SnapshotGameCode()), testing::IsEmpty());
  for (std::uintptr_t other : HostShadowRasterCallSites) {
    if (other == site) continue;
    EXPECT_EQ(CallTarget(other), HostRasterCreateAddress) << "site 0x" << std::hex << other;
  }
}

TEST_F(ShadowResolutionTest, AnUnreadableSiteLeavesEverySiteAloneWithoutACrash) {
  const std::uintptr_t site = HostShadowRasterCallSites[0];
  DWORD previous;
  ASSERT_TRUE(VirtualProtect(reinterpret_cast<void*>(site), 1, PAGE_NOACCESS, &previous));
  const std::uintptr_t page = site & ~std::uintptr_t{0xFFF};

  ASSERT_NE(LoadShadowPlugin(), nullptr);

  MEMORY_BASIC_INFORMATION region;
  VirtualQuery(reinterpret_cast<const void*>(site), &region, sizeof region);
  EXPECT_EQ(region.Protect, static_cast<DWORD>(PAGE_NOACCESS));
  VirtualProtect(reinterpret_cast<void*>(page), 1, previous, &previous);
  for (std::uintptr_t other : HostShadowRasterCallSites)
    EXPECT_EQ(CallTarget(other), HostRasterCreateAddress) << "site 0x" << std::hex << other;
}

struct IniCase {
  const char* name;
  std::optional<std::string> content;  // none: no ini file at all
  // The size the game gets on every Windows, where that is sure; elsewhere it is whatever this system's
  // profile service reads.
  std::optional<int> everywhere;
};

void PrintTo(const IniCase& iniCase, std::ostream* out) {
  *out << iniCase.name;
}

class ShadowIniTest : public ShadowResolutionTest, public testing::WithParamInterface<IniCase> {};

// Row by row the game gets the size this system's profile service reads from the same file, asked here
// through its relative path and ANSI entry, as a program of the game's time would ask it.
TEST_P(ShadowIniTest, ForcesTheSizeTheProfileServiceReads) {
  if (GetParam().content) WriteTextFile(IniFile, *GetParam().content);
  ASSERT_NE(LoadShadowPlugin(), nullptr);
  ExpectAllSitesCreate(ShadowSizeTheServiceReads(IniFile));
  if (GetParam().everywhere) {
    EXPECT_EQ(ShadowSizeTheServiceReads(IniFile), *GetParam().everywhere);
  }
}

std::string Utf16(const std::string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

const IniCase IniCases[] = {
    {"NoFile", std::nullopt, 128},
    {"EmptyFile", "", 128},
    {"OtherSection", "[vehicleshadows]\nres=512\n", 128},
    {"MisspeltKey", "[pedshadows]\nresolution=512\n", 128},
    {"Configured", "; shadow size\n[pedshadows]\nres=512\n", 512},
    {"NotAPowerOfTwo", "[pedshadows]\nres=300\n", 300},
    {"Large", "[pedshadows]\nres=8192\n", 8192},
    {"Zero", "[pedshadows]\nres=0\n", 128},
    {"Negative", "[pedshadows]\nres=-5\n", std::nullopt},
    {"NotANumber", "[pedshadows]\nres=high\n", std::nullopt},
    {"SpacesAndCase", "[PedShadows]\n  RES = 64\n", 64},
    // What the profile service makes of a value that is not just digits.
    {"TrailingLetters", "[pedshadows]\nres=12abc\n", std::nullopt},
    {"ThousandsSeparator", "[pedshadows]\nres=1,024\n", std::nullopt},
    {"Hex", "[pedshadows]\nres=0x20\n", std::nullopt},
    {"HexWithCapitalX", "[pedshadows]\nres=0X20\n", std::nullopt},
    {"Binary", "[pedshadows]\nres=0b101\n", std::nullopt},
    {"LeadingZero", "[pedshadows]\nres=017\n", std::nullopt},
    {"PlusSign", "[pedshadows]\nres=+512\n", std::nullopt},
    {"WrapsToNegative", "[pedshadows]\nres=3000000000\n", std::nullopt},
    {"WrapsToPositive", "[pedshadows]\nres=99999999999\n", std::nullopt},
    {"LongValueReadFrom29Characters", "[pedshadows]\nres=0000000000000000000000000000512\n", std::nullopt},
    // Quoted values, and long ones: how much of a value counts is the service's own affair.
    {"QuotedValueOf29Characters", "[pedshadows]\nres=\"00000000000000000000000000051\"\n", std::nullopt},
    {"QuotedValueOf31Characters", "[pedshadows]\nres=\"0000000000000000000000000000512\"\n", std::nullopt},
    {"NoBreakSpaceBefore",
     "[pedshadows]\nres=\xA0"
     "512\n",
     std::nullopt},
    {"TrailingComment", "[pedshadows]\nres=512 ; sharp\n", std::nullopt},
    {"CommentedOut", "[pedshadows]\n;res=256\n", 128},
    {"Quoted", "[pedshadows]\nres=\"512\"\n", std::nullopt},
    {"SingleQuoted", "[pedshadows]\nres='512'\n", std::nullopt},
    {"UnclosedQuote", "[pedshadows]\nres=\"512\n", std::nullopt},
    {"EmptyValue", "[pedshadows]\nres=\n", 128},
    {"EmptyQuotes", "[pedshadows]\nres=\"\"\n", std::nullopt},
    {"NulInValue",
     std::string("[pedshadows]\nres=51\0"
                 "2\n",
                 20),
     std::nullopt},
    // Where the service finds the key.
    {"KeyWithoutEqualsFirst", "[pedshadows]\nres\nres=512\n", std::nullopt},
    {"DuplicateKey", "[pedshadows]\nres=256\nres=512\n", std::nullopt},
    {"KeyInSecondSectionOfTheName", "[pedshadows]\nsoft=1\n[pedshadows]\nres=512\n", std::nullopt},
    {"SpacesInsideBrackets", "[ pedshadows ]\nres=512\n", std::nullopt},
    {"TextAfterSection", "[pedshadows] ; characters\nres=512\n", std::nullopt},
    {"UnclosedSection", "[pedshadows\nres=512\n", std::nullopt},
    {"LongSInTheSectionName", "\xEF\xBB\xBF[ped\xC5\xBFhadows]\nres=512\n", std::nullopt},
    {"TabsAndDosEndOfFile", "\t[pedshadows]\x1a\n\tres\t=\t512\x1a\n", std::nullopt},
    {"CarriageReturnsOnly", "[pedshadows]\rres=512\r", std::nullopt},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[pedshadows]\r\nres=512\r\n", std::nullopt},
    // What the log advises for a file saved with the mark: a comment line before the section.
    {"Utf8ByteOrderMarkBeforeACommentLine", "\xEF\xBB\xBF; shadow size\r\n[pedshadows]\r\nres=512\r\n", 512},
    {"Utf16LittleEndian", Utf16("[pedshadows]\r\nres=512\r\n", false), std::nullopt},
    {"Utf16BigEndian", Utf16("[pedshadows]\r\nres=512\r\n", true), std::nullopt},
    // Long files, the key at their end.
    {"LongFile", std::string(20000, ';') + "\n[pedshadows]\nres=384\n", 384},
    {"FileOf4096Bytes", std::string(4096 - 22, ';') + "\n[pedshadows]\nres=384\n", 384},
};

INSTANTIATE_TEST_SUITE_P(Settings, ShadowIniTest, testing::ValuesIn(IniCases),
                         [](const testing::TestParamInfo<IniCase>& test) { return test.param.name; });

}  // namespace
