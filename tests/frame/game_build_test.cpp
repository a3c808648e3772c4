// Both plug-ins in the stand-in game, in each situation a player's game may present at the six calls they
// redirect: the build they are made for, another build, and calls other plug-ins already took. The game's
// code bytes and page protections are checked before loading, after it, and after a thread start and end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "game_code.h"
#include "game_memory.h"
#include "game_thread.h"
#include "host_game.h"
#include "import_slot.h"
#include "loader_entry_point.h"
#include "plugin_log_file.h"
#include "plugin_module.h"
#include "scratch_folder.h"
#include "stand_in_host.h"
#include "x86_code.h"

namespace {

constexpr char ShadowPlugin[] = "shadow_resolution.dll";
constexpr char SurfacePlugin[] = "surface_shader.dll";
constexpr std::uint8_t Nop = 0x90;
constexpr std::uint8_t Ret = 0xC3;

// Executable code that belongs to another DLL: the entry point of base_squatter.dll.
std::uintptr_t OtherModuleCode() {
  HMODULE module = LoadFreshInstance("base_squatter.dll");
  EXPECT_NE(module, nullptr);
  if (!module) return 0;
  return reinterpret_cast<std::uintptr_t>(module) + ImageHeaders(module)->OptionalHeader.AddressOfEntryPoint;
}

// Code outside any module, as a hooking library's trampoline or an older plug-in's hook lies: a page holding
// a ret, with the protection its maker gave it. A game without the NX flag runs with DEP off, so a hook in
// read-write memory runs there too.
std::uintptr_t CodeOutsideAnyModule(DWORD protection = PAGE_EXECUTE_READ) {
  void* page = VirtualAlloc(nullptr, 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  EXPECT_NE(page, nullptr);
  if (!page) return 0;
  // A few, as a hooking library makes its trampolines one after another in the memory it allocated.
  std::memset(page, Ret, 16);
  DWORD previous;
  VirtualProtect(page, 1, protection, &previous);
  return reinterpret_cast<std::uintptr_t>(page);
}

const std::uintptr_t FirstShadowSite = HostShadowRasterCallSites[0];

struct BuildCase {
  const char* name;
  const char* first;    // the plug-in the loader loads first
  void (*arrange)();    // plants the situation in the game's code
  std::string verdict;  // the judgement both logs give; empty for a recognised build
  // What the log names as the code the set-up call and the first shadow call reached before, asked once the
  // situation is planted; null: the game.
  std::string (*takenBy)();
};

std::string CodeOutsideAnyModuleName() {
  return "code outside any module";
}

// The module whose code the first shadow call reaches, by its full path.
std::string FirstShadowCallsModule() {
  return LogModulePath(ModuleAt(CallTarget(FirstShadowSite)));
}

// The image's header as a copy protection of the game's era leaves it after start-up to hinder dumping:
// erased, or its page made unreadable.
void EraseGameHeader() {
  DWORD previous;
  VirtualProtect(reinterpret_cast<void*>(GameImageStart), GameAreaStart - GameImageStart, PAGE_READWRITE,
                 &previous);
  std::memset(reinterpret_cast<void*>(GameImageStart), 0, GameAreaStart - GameImageStart);
  VirtualProtect(reinterpret_cast<void*>(GameImageStart), GameAreaStart - GameImageStart, previous,
                 &previous);
}

void MakeGameHeaderUnreadable() {
  DWORD previous;
  VirtualProtect(reinterpret_cast<void*>(GameImageStart), 1, PAGE_NOACCESS, &previous);
}

// A page of the game's code left read-write by another mod's simple hooking code after its own write.
void LeaveFirstShadowSitesPageReadWrite() {
  DWORD previous;
  VirtualProtect(reinterpret_cast<void*>(FirstShadowSite), 1, PAGE_READWRITE, &previous);
}

// The section table made to call the game's code section data: the header, readable and sane, is what
// says what is code, whatever the pages' protection.
void CallTheGameCodeSectionData() {
  const IMAGE_NT_HEADERS* headers = ImageHeaders(GetModuleHandleW(nullptr));
  auto* section = const_cast<IMAGE_SECTION_HEADER*>(IMAGE_FIRST_SECTION(headers));
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
    if (GameImageStart + section->VirtualAddress != GameCodeStart) continue;
    DWORD previous;
    VirtualProtect(&section->Characteristics, sizeof section->Characteristics, PAGE_READWRITE, &previous);
    section->Characteristics &= ~static_cast<DWORD>(IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE);
    section->Characteristics |= IMAGE_SCN_CNT_INITIALIZED_DATA;
    VirtualProtect(&section->Characteristics, sizeof section->Characteristics, previous, &previous);
    return;
  }
  ADD_FAILURE() << "no section of the program starts at the game's code";
}

void TakeSetupAndFirstShadowCall(std::uintptr_t code) {
  RetargetCall(HostPipelineSetupCallSite, code);
  RetargetCall(FirstShadowSite, code);
}

template <std::size_t Index>
void LeadShadowCallElsewhere() {
  RetargetCall(HostShadowRasterCallSites[Index], HostSetTextureAddress);
}

template <std::size_t Index>
std::string ShadowCallElsewhere() {
  return NotRecognisedLine("the call at " + CallInstructionAt(HostShadowRasterCallSites[Index]) +
                           " reaches " + LogAddress(HostSetTextureAddress) +
                           ", not the game's raster creation (" + LogAddress(HostRasterCreateAddress) + ")");
}

const BuildCase BuildCases[] = {
    {"RightBuildShadowFirst", ShadowPlugin, [] {}, "", nullptr},
    {"RightBuildSurfaceFirst", SurfacePlugin, [] {}, "", nullptr},
    {"ShadowCall0LeadsElsewhere", ShadowPlugin, LeadShadowCallElsewhere<0>, ShadowCallElsewhere<0>(),
     nullptr},
    {"ShadowCall1LeadsElsewhere", SurfacePlugin, LeadShadowCallElsewhere<1>, ShadowCallElsewhere<1>(),
     nullptr},
    {"ShadowCall2LeadsElsewhere", ShadowPlugin, LeadShadowCallElsewhere<2>, ShadowCallElsewhere<2>(),
     nullptr},
    {"ShadowCall3LeadsElsewhere", SurfacePlugin, LeadShadowCallElsewhere<3>, ShadowCallElsewhere<3>(),
     nullptr},
    {"ShadowCall4LeadsElsewhere", ShadowPlugin, LeadShadowCallElsewhere<4>, ShadowCallElsewhere<4>(),
     nullptr},
    {"SetupCallLeadsIntoData", SurfacePlugin,
     [] { RetargetCall(HostPipelineSetupCallSite, HostAmbientColourAddress); },
     NotRecognisedLine("the call at " + CallInstructionAt(HostPipelineSetupCallSite) + " reaches " +
                       LogAddress(HostAmbientColourAddress) + ", which is not executable code"),
     nullptr},
    {"ShadowSiteNotBehindACall", ShadowPlugin, [] { PatchGameCode(HostShadowRasterCallSites[2] - 1, {Nop}); },
     NotRecognisedLine("no call instruction at " + CallInstructionAt(HostShadowRasterCallSites[2])), nullptr},
    {"SetupSiteNotBehindACall", SurfacePlugin, [] { PatchGameCode(HostPipelineSetupCallSite - 1, {Nop}); },
     NotRecognisedLine("no call instruction at " + CallInstructionAt(HostPipelineSetupCallSite)), nullptr},
    {"CallsTakenByAnotherModule", ShadowPlugin, [] { TakeSetupAndFirstShadowCall(OtherModuleCode()); }, "",
     FirstShadowCallsModule},
    {"CallsTakenByCodeOutsideAnyModule", SurfacePlugin,
     [] { TakeSetupAndFirstShadowCall(CodeOutsideAnyModule()); }, "", CodeOutsideAnyModuleName},
    {"CallsTakenByATrampolineInReadWriteExecuteMemory", ShadowPlugin,
     [] { TakeSetupAndFirstShadowCall(CodeOutsideAnyModule(PAGE_EXECUTE_READWRITE)); }, "",
     CodeOutsideAnyModuleName},
    {"CallsTakenByAHookInReadWriteMemory", SurfacePlugin,
     [] { TakeSetupAndFirstShadowCall(CodeOutsideAnyModule(PAGE_READWRITE)); }, "", CodeOutsideAnyModuleName},
    {"ShadowSiteOnAPageAnotherModLeftReadWrite", ShadowPlugin, LeaveFirstShadowSitesPageReadWrite, "",
     nullptr},
    {"HeaderErasedInMemory", SurfacePlugin, EraseGameHeader, "", nullptr},
    {"HeaderUnreadable", ShadowPlugin, MakeGameHeaderUnreadable, "", nullptr},
    // Without a header to read, the page's protection is all there is to go by.
    {"ShadowSiteOnAReadWritePageAndHeaderErased", SurfacePlugin,
     [] {
       EraseGameHeader();
       LeaveFirstShadowSitesPageReadWrite();
     },
     NotRecognisedLine(CallInstructionAt(FirstShadowSite) + " is not in the game's code"), nullptr},
    {"SitesInASectionTheHeaderCallsData", ShadowPlugin, CallTheGameCodeSectionData,
     NotRecognisedLine(CallInstructionAt(FirstShadowSite) + " is not in the game's code"), nullptr},
};

// Calls to VirtualProtect from the plug-ins' code: no write into the game's code goes without one.
int gProtectionChanges = 0;

BOOL WINAPI CountingVirtualProtect(LPVOID address, SIZE_T size, DWORD protection, PDWORD previous) {
  ++gProtectionChanges;
  return VirtualProtect(address, size, protection, previous);
}

void CountProtectionChanges(HMODULE plugin) {
  void** slot = ImportSlot(plugin, "KERNEL32.dll", "VirtualProtect");
  ASSERT_NE(slot, nullptr) << "the plug-in calls VirtualProtect through no import";
  ReplaceImport(slot, reinterpret_cast<void*>(&CountingVirtualProtect));
}

std::vector<std::uintptr_t> FieldBytes() {
  std::vector<std::uintptr_t> fields;
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    for (std::uintptr_t byte = site; byte < site + Rel32Size; ++byte) fields.push_back(byte);
  }
  for (std::uintptr_t byte = HostPipelineSetupCallSite; byte < HostPipelineSetupCallSite + Rel32Size; ++byte)
    fields.push_back(byte);
  return fields;
}

class GameBuildTest : public testing::TestWithParam<BuildCase> {
 protected:
  void SetUp() override { EnterScratchFolder(); }
};

TEST_P(GameBuildTest, BothPluginsWriteOnlyIntoTheBuildTheyAreMadeFor) {
  const BuildCase& build = GetParam();
  build.arrange();
  const std::string takenBy = build.takenBy ? build.takenBy() : "";
  const GameCodeSnapshot before = SnapshotGameCode();
  const bool shadowFirst = std::strcmp(build.first, ShadowPlugin) == 0;
  HMODULE first = LoadFreshInstance(build.first);
  HMODULE second = LoadFreshInstance(shadowFirst ? SurfacePlugin : ShadowPlugin);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  HMODULE shadow = shadowFirst ? first : second;
  HMODULE surface = shadowFirst ? second : first;
  const GameCodeSnapshot loaded = SnapshotGameCode();
  EXPECT_EQ(loaded.protections, before.protections);

  const std::vector<std::string> shadowLog = LogBeside(shadow, "shadow_resolution.log");
  const std::vector<std::string> surfaceLog = LogBeside(surface, "surface_shader.log");
  if (!build.verdict.empty()) {
    EXPECT_THAT(ChangedCodeBytes(before, loaded), testing::IsEmpty());
    EXPECT_THAT(shadowLog, testing::Contains(build.verdict));
    EXPECT_THAT(surfaceLog, testing::Contains(build.verdict));
    EXPECT_THAT(shadowLog, testing::Not(testing::Contains(testing::HasSubstr("call site"))));
    EXPECT_THAT(surfaceLog, testing::Not(testing::Contains(testing::HasSubstr("call site"))));
  } else {
    // A byte of a new displacement may equal the old one, so each changed byte must lie in a field.
    for (std::uintptr_t byte : ChangedCodeBytes(before, loaded))
      EXPECT_THAT(FieldBytes(), testing::Contains(byte)) << "byte " << LogAddress(byte);
    EXPECT_TRUE(ModuleContains(surface, CallTarget(HostPipelineSetupCallSite)));
    for (std::uintptr_t site : HostShadowRasterCallSites)
      EXPECT_TRUE(ModuleContains(shadow, CallTarget(site))) << "site " << LogAddress(site);
    const std::string taken = build.takenBy ? "redirected; it reached " + takenBy + " before" : "redirected";
    EXPECT_THAT(surfaceLog,
                testing::Contains(CallSiteLine(HostPipelineSetupCallSite, "pipeline set-up", taken)));
    for (std::uintptr_t site : HostShadowRasterCallSites) {
      EXPECT_THAT(shadowLog, testing::Contains(CallSiteLine(site, "shadow raster",
                                                            site == FirstShadowSite ? taken : "redirected")));
    }
  }

  // Neither plug-in changes a protection at a thread start or end, let alone writes.
  CountProtectionChanges(shadow);
  CountProtectionChanges(surface);
  gProtectionChanges = 0;
  RunThread();
  EXPECT_EQ(gProtectionChanges, 0);
  const GameCodeSnapshot afterThread = SnapshotGameCode();
  EXPECT_THAT(ChangedCodeBytes(loaded, afterThread), testing::IsEmpty());
  EXPECT_EQ(afterThread.protections, loaded.protections);
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), shadowLog);
  EXPECT_EQ(LogBeside(surface, "surface_shader.log"), surfaceLog);
}

// Wine's loader reads the program's header at every DLL load and every thread start and end, under an
// exception handler: an unreadable header costs it two caught access violations each time, and under qemu's
// i386 emulation a caught fault ends the process, as a skipped test's report does (Windows' loader keeps
// what it needs of the header from the program's start). So under qemu the unreadable header is left out;
// it runs wherever 32-bit programs run natively.
std::vector<BuildCase> BuildCasesThisMachineRuns() {
  std::vector<BuildCase> cases;
  for (const BuildCase& build : BuildCases) {
    if (build.arrange == MakeGameHeaderUnreadable && std::getenv("TESTS_UNDER_QEMU")) continue;
    cases.push_back(build);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Situations, GameBuildTest, testing::ValuesIn(BuildCasesThisMachineRuns()),
                         [](const testing::TestParamInfo<BuildCase>& test) { return test.param.name; });

// Other plug-ins that take a call while the game runs: the next thread start takes it back and the log
// tells of it, and a new taker after an earlier one gets a line of its own, a DLL named by its full path.
TEST(GameBuildWhileRunning, ACallTakenAfterLoadingIsTakenBackAndEachNewTakerNamed) {
  EnterScratchFolder();
  HMODULE shadow = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(shadow, nullptr);
  const std::uintptr_t hook = CallTarget(FirstShadowSite);
  std::vector<std::string> expected = LogBeside(shadow, "shadow_resolution.log");

  RetargetCall(FirstShadowSite, CodeOutsideAnyModule());
  RunThread();
  EXPECT_EQ(CallTarget(FirstShadowSite), hook);
  expected.push_back(CallSiteLine(FirstShadowSite, "shadow raster",
                                  "redirected; it reached code outside any module before"));
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);

  const std::uintptr_t otherModuleCode = OtherModuleCode();
  RetargetCall(FirstShadowSite, otherModuleCode);
  RunThread();
  EXPECT_EQ(CallTarget(FirstShadowSite), hook);
  expected.push_back(
      CallSiteLine(FirstShadowSite, "shadow raster",
                   "redirected; it reached " + LogModulePath(ModuleAt(otherModuleCode)) + " before"));
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);

  // Led somewhere no game build leads it, the call is left to whoever did that.
  RetargetCall(FirstShadowSite, HostAmbientColourAddress);
  RunThread();
  EXPECT_EQ(CallTarget(FirstShadowSite), HostAmbientColourAddress);
  expected.push_back(CallSiteLine(FirstShadowSite, "shadow raster",
                                  "left untouched: the call at " + CallInstructionAt(FirstShadowSite) +
                                      " reaches " + LogAddress(HostAmbientColourAddress) +
                                      ", not the game's raster creation (" +
                                      LogAddress(HostRasterCreateAddress) + ")"));
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);
}

// A rival plug-in that takes the call back at each of its own thread notifications, which come after the
// plug-in's: taken back once, at the first thread start, and left to the rival when the rival took it
// again; from then on nothing is written for that call, and the log told it once. The plug-in's other
// calls go on as before.
DWORD WINAPI TakeFirstShadowCall(LPVOID rival) {
  RetargetCall(FirstShadowSite, reinterpret_cast<std::uintptr_t>(rival));
  return 0;
}

TEST(GameBuildWhileRunning, ARivalThatTakesACallBackAtEachThreadIsLeftItAfterOneTakingBack) {
  EnterScratchFolder();
  HMODULE shadow = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(shadow, nullptr);
  const std::uintptr_t hook = CallTarget(FirstShadowSite);
  const std::uintptr_t rival = OtherModuleCode();
  ASSERT_NE(rival, 0u);
  const std::string rivalPath = LogModulePath(ModuleAt(rival));
  std::vector<std::string> expected = LogBeside(shadow, "shadow_resolution.log");
  CountProtectionChanges(shadow);

  // Taken at the rival's own process attach, then at its thread start, after the plug-in took it back.
  RetargetCall(FirstShadowSite, rival);
  RunThread(TakeFirstShadowCall, reinterpret_cast<LPVOID>(rival));
  EXPECT_EQ(CallTarget(FirstShadowSite), rival);
  expected.push_back(
      CallSiteLine(FirstShadowSite, "shadow raster", "redirected; it reached " + rivalPath + " before"));
  expected.push_back(
      CallSiteLine(FirstShadowSite, "shadow raster", "left to " + rivalPath + ", which takes it back"));
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);

  gProtectionChanges = 0;
  const GameCodeSnapshot left = SnapshotGameCode();
  for (int thread = 0; thread < 20; ++thread) RunThread(TakeFirstShadowCall, reinterpret_cast<LPVOID>(rival));
  EXPECT_EQ(gProtectionChanges, 0);
  EXPECT_THAT(ChangedCodeBytes(left, SnapshotGameCode()), testing::IsEmpty());
  EXPECT_EQ(CallTarget(FirstShadowSite), rival);
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);

  // Every shadow call reaches the same hook.
  const std::uintptr_t secondSite = HostShadowRasterCallSites[1];
  RetargetCall(secondSite, CodeOutsideAnyModule());
  RunThread();
  EXPECT_EQ(CallTarget(secondSite), hook);
  expected.push_back(
      CallSiteLine(secondSite, "shadow raster", "redirected; it reached code outside any module before"));
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);
}

// A game whose code a copy protection decrypts only after the loader has loaded the plug-ins: until all six
// calls are the game build's, each thread start and end judges them again, writes nothing and logs a verdict
// only when it differs; then the calls are redirected from that thread on.
TEST(GameBuildWhileRunning, ABuildNotYetRecognisedIsJudgedAgainUntilItIs) {
  EnterScratchFolder();
  const std::uintptr_t encrypted = HostShadowRasterCallSites[2];
  const std::uintptr_t encryptedLater = HostShadowRasterCallSites[4];
  PatchGameCode(encrypted - 1, {Nop});
  HMODULE shadow = LoadFreshInstance(ShadowPlugin);
  HMODULE surface = LoadFreshInstance(SurfacePlugin);
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(surface, nullptr);
  const std::string firstVerdict =
      NotRecognisedLine("no call instruction at " + CallInstructionAt(encrypted));
  std::vector<std::string> shadowLog = LogBeside(shadow, "shadow_resolution.log");
  std::vector<std::string> surfaceLog = LogBeside(surface, "surface_shader.log");
  EXPECT_EQ(shadowLog.back(), firstVerdict);
  EXPECT_EQ(surfaceLog.back(), firstVerdict);

  RunThread();
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), shadowLog) << "the same verdict told again";
  EXPECT_EQ(LogBeside(surface, "surface_shader.log"), surfaceLog) << "the same verdict told again";

  // Part of the code decrypted, another call still not: still nothing written, and the new verdict told.
  PatchGameCode(encrypted - 1, {CallRel32Opcode});
  PatchGameCode(encryptedLater - 1, {Nop});
  const GameCodeSnapshot partly = SnapshotGameCode();
  RunThread();
  EXPECT_THAT(ChangedCodeBytes(partly, SnapshotGameCode()), testing::IsEmpty());
  const std::string secondVerdict =
      NotRecognisedLine("no call instruction at " + CallInstructionAt(encryptedLater));
  shadowLog.push_back(secondVerdict);
  surfaceLog.push_back(secondVerdict);
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), shadowLog);
  EXPECT_EQ(LogBeside(surface, "surface_shader.log"), surfaceLog);

  PatchGameCode(encryptedLater - 1, {CallRel32Opcode});
  RunThread();
  const std::string recognised = "game build recognised at a thread start; redirecting its calls now";
  shadowLog.push_back(recognised);
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    EXPECT_TRUE(ModuleContains(shadow, CallTarget(site))) << "site " << LogAddress(site);
    shadowLog.push_back(CallSiteLine(site, "shadow raster", "redirected"));
  }
  EXPECT_TRUE(ModuleContains(surface, CallTarget(HostPipelineSetupCallSite)));
  surfaceLog.push_back(recognised);
  surfaceLog.push_back(CallSiteLine(HostPipelineSetupCallSite, "pipeline set-up", "redirected"));
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), shadowLog);
  EXPECT_EQ(LogBeside(surface, "surface_shader.log"), surfaceLog);
}

// Rivals that take the first shadow call in turn, each before a thread start of its own; the call is left
// to the last of them for good, and the log tells what became of it.
struct RivalsCase {
  const char* name;
  std::vector<std::uintptr_t> (*takers)();
  // The outcomes the log tells after the plug-in loaded, given the takers.
  std::vector<std::string> (*outcomes)(const std::vector<std::uintptr_t>& takers);
};

const char* const TakenFromCodeOutsideAnyModule = "redirected; it reached code outside any module before";

const RivalsCase RivalsCases[] = {
    // A hooking library that makes a new trampoline for each take, in the memory it allocated for them: the
    // same code as far as the plug-in can tell, left to it after one taking back.
    {"NewTrampolineInTheSameMemoryEachTime",
     [] {
       const std::uintptr_t trampolines = CodeOutsideAnyModule();
       return std::vector<std::uintptr_t>{trampolines, trampolines + 1, trampolines + 2};
     },
     [](const std::vector<std::uintptr_t>&) {
       return std::vector<std::string>{TakenFromCodeOutsideAnyModule,
                                       "left to code outside any module, which takes it back"};
     }},
    // Two rivals that take the call in turn (one at its thread starts, the other at its thread ends): the
    // first that takes it again after the plug-in took it back from both has it.
    {"TwoRivalsInTurn",
     [] {
       const std::uintptr_t dll = OtherModuleCode();
       return std::vector<std::uintptr_t>{dll, CodeOutsideAnyModule(), dll};
     },
     [](const std::vector<std::uintptr_t>& takers) {
       const std::string dll = LogModulePath(ModuleAt(takers[0]));
       return std::vector<std::string>{"redirected; it reached " + dll + " before",
                                       TakenFromCodeOutsideAnyModule,
                                       "left to " + dll + ", which takes it back"};
     }},
    // A rival that takes the call each time from memory it allocates anew: taken back from eight such
    // takers, and left to the ninth.
    {"NewMemoryEachTime",
     [] {
       std::vector<std::uintptr_t> takers;
       for (int take = 0; take < 9; ++take) takers.push_back(CodeOutsideAnyModule());
       return takers;
     },
     [](const std::vector<std::uintptr_t>&) {
       return std::vector<std::string>{TakenFromCodeOutsideAnyModule,
                                       "left to code outside any module, after taking it back from 8 others"};
     }},
};

void PrintTo(const RivalsCase& rivals, std::ostream* out) {
  *out << rivals.name;
}

class RivalsTest : public testing::TestWithParam<RivalsCase> {
 protected:
  void SetUp() override { EnterScratchFolder(); }
};

TEST_P(RivalsTest, ACallRivalsKeepTakingIsLeftToOneOfThemForGood) {
  HMODULE shadow = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(shadow, nullptr);
  const std::vector<std::uintptr_t> takers = GetParam().takers();
  for (std::uintptr_t taker : takers) ASSERT_NE(taker, 0u);
  std::vector<std::string> expected = LogBeside(shadow, "shadow_resolution.log");
  for (std::uintptr_t taker : takers) {
    RetargetCall(FirstShadowSite, taker);
    RunThread();
  }
  for (const std::string& outcome : GetParam().outcomes(takers))
    expected.push_back(CallSiteLine(FirstShadowSite, "shadow raster", outcome));
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);
  EXPECT_EQ(CallTarget(FirstShadowSite), takers.back());

  // More threads, the last taker taking the call again inside each: nothing written, nothing logged.
  CountProtectionChanges(shadow);
  gProtectionChanges = 0;
  for (int thread = 0; thread < 10; ++thread)
    RunThread(TakeFirstShadowCall, reinterpret_cast<LPVOID>(takers.back()));
  EXPECT_EQ(gProtectionChanges, 0);
  EXPECT_EQ(CallTarget(FirstShadowSite), takers.back());
  EXPECT_EQ(LogBeside(shadow, "shadow_resolution.log"), expected);
}

INSTANTIATE_TEST_SUITE_P(Takers, RivalsTest, testing::ValuesIn(RivalsCases),
                         [](const testing::TestParamInfo<RivalsCase>& test) { return test.param.name; });

// Windows (or a security product) may refuse to make a code page writable: a call another plug-in took is
// then left to it, and the log says so rather than that the call was taken back.
BOOL WINAPI RefusingVirtualProtect(LPVOID, SIZE_T, DWORD, PDWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST(GameBuildWhileRunning, ACallWhoseProtectionCannotBeChangedIsLeftToItsTaker) {
  EnterScratchFolder();
  HMODULE shadow = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(shadow, nullptr);
  void** slot = ImportSlot(shadow, "KERNEL32.dll", "VirtualProtect");
  ASSERT_NE(slot, nullptr);
  ReplaceImport(slot, reinterpret_cast<void*>(&RefusingVirtualProtect));
  const std::uintptr_t other = CodeOutsideAnyModule();
  RetargetCall(FirstShadowSite, other);
  RunThread();
  EXPECT_EQ(CallTarget(FirstShadowSite), other);
  const std::vector<std::string> log = LogBeside(shadow, "shadow_resolution.log");
  EXPECT_EQ(log.back(), CallSiteLine(FirstShadowSite, "shadow raster",
                                     "left untouched: its memory protection could not be changed"));
  EXPECT_THAT(log, testing::Not(testing::Contains(testing::HasSubstr("it reached"))));
}

// Naming the plug-in whose hook a call reached must not hold it in memory: its loader may unload it later.
TEST(GameBuildWhileRunning, AnotherPluginNamedInTheLogStillUnloads) {
  EnterScratchFolder();
  HMODULE shadow = LoadFreshInstance(ShadowPlugin);
  ASSERT_NE(shadow, nullptr);
  HMODULE other = LoadFreshInstance("base_squatter.dll");
  ASSERT_NE(other, nullptr);
  const auto otherBase = reinterpret_cast<std::uintptr_t>(other);
  const std::string otherPath = LogModulePath(other);
  RetargetCall(FirstShadowSite, otherBase + ImageHeaders(other)->OptionalHeader.AddressOfEntryPoint);
  RunThread();
  EXPECT_TRUE(ModuleContains(shadow, CallTarget(FirstShadowSite)));
  EXPECT_EQ(
      LogBeside(shadow, "shadow_resolution.log").back(),
      CallSiteLine(FirstShadowSite, "shadow raster", "redirected; it reached " + otherPath + " before"));
  ASSERT_TRUE(FreeLibrary(other));
  EXPECT_EQ(ModuleAt(otherBase), nullptr) << "naming the other plug-in kept it loaded";
}

// The game's image ends where its header, as the linker wrote it, says: committed memory past it is not the
// game's, as another plug-in's hook allocated there would not be, while a call to the image's last byte
// leads into the game, where no game build leads it.
std::uintptr_t ProgramImageEnd() {
  return GameImageStart + ImageHeaders(GetModuleHandleW(nullptr))->OptionalHeader.SizeOfImage;
}

// Executable memory allocated at the first address past the program's image that is free and that Windows
// allocates at, holding a ret; 0 when there is none.
std::uintptr_t CodePastTheImage() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const std::uintptr_t granularity = system.dwAllocationGranularity;
  for (std::uintptr_t address = ProgramImageEnd(); address < 0x7FFF0000;) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) != sizeof region)
      return 0;
    const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    const std::uintptr_t at = (address + granularity - 1) / granularity * granularity;
    if (region.State == MEM_FREE && at < regionEnd) {
      void* page = VirtualAlloc(reinterpret_cast<void*>(at), 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
      if (!page) return 0;
      *static_cast<std::uint8_t*>(page) = Ret;
      DWORD previous;
      VirtualProtect(page, 1, PAGE_EXECUTE_READ, &previous);
      return reinterpret_cast<std::uintptr_t>(page);
    }
    address = regionEnd;
  }
  return 0;
}

TEST(GameImageEnd, ACallJustPastTheImageIsAnotherPluginsAndOneToItsLastByteAnotherBuilds) {
  {
    EnterScratchFolder();
    const std::uintptr_t past = CodePastTheImage();
    ASSERT_NE(past, 0u) << "no free memory past the program's image";
    RetargetCall(FirstShadowSite, past);
    HMODULE shadow = LoadFreshInstance(ShadowPlugin);
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(ModuleContains(shadow, CallTarget(FirstShadowSite)));
    EXPECT_THAT(LogBeside(shadow, "shadow_resolution.log"),
                testing::Contains(CallSiteLine(FirstShadowSite, "shadow raster",
                                               "redirected; it reached code outside any module before")));
    VirtualFree(reinterpret_cast<void*>(past), 0, MEM_RELEASE);
  }
  ResetStandInHost();
  RetireLoadedInstances();
  {
    EnterScratchFolder();
    const std::uintptr_t lastByte = ProgramImageEnd() - 1;
    RetargetCall(FirstShadowSite, lastByte);
    HMODULE shadow = LoadFreshInstance(ShadowPlugin);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(CallTarget(FirstShadowSite), lastByte);
    EXPECT_THAT(LogBeside(shadow, "shadow_resolution.log"),
                testing::Contains(NotRecognisedLine(
                    "the call at " + CallInstructionAt(FirstShadowSite) + " reaches " + LogAddress(lastByte) +
                    ", not the game's raster creation (" + LogAddress(HostRasterCreateAddress) + ")")));
  }
}

// Process detach comes when the game ends, or when a loader unloads a plug-in: the DLL may be on its way
// out of memory, so nothing may point the game's calls at it then, not even calls another plug-in took.
TEST(GameBuildWhileRunning, ProcessDetachWritesNothing) {
  EnterScratchFolder();
  HMODULE shadow = LoadFreshInstance(ShadowPlugin);
  HMODULE surface = LoadFreshInstance(SurfacePlugin);
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(surface, nullptr);
  const std::uintptr_t other = CodeOutsideAnyModule();
  RetargetCall(FirstShadowSite, other);
  RetargetCall(HostPipelineSetupCallSite, other);
  const GameCodeSnapshot before = SnapshotGameCode();

  using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
  for (HMODULE plugin : {shadow, surface}) {
    const auto entry = reinterpret_cast<EntryPoint>(LoaderEntryPoint(plugin));
    ASSERT_NE(entry, nullptr);
    // Called as the loader calls it when the process ends, and never again: the loader forgets it.
    SetLoaderEntryPoint(plugin, nullptr);
    EXPECT_TRUE(entry(plugin, DLL_PROCESS_DETACH, reinterpret_cast<LPVOID>(1)));
  }
  EXPECT_THAT(ChangedCodeBytes(before, SnapshotGameCode()), testing::IsEmpty());
}

// Copies of one plug-in in one process (an old version left beside the new one, or one in the game folder
// and one in a plug-in folder): the first to load acts, a later one changes nothing and its log names the
// first by its full path, once.
struct CopiedPlugin {
  const char* name;
  const char* fileName;
  const char* logName;
  std::vector<std::uintptr_t> sites;
};

const CopiedPlugin CopiedPlugins[] = {
    {"Shadow", ShadowPlugin, "shadow_resolution.log",
     std::vector<std::uintptr_t>(std::begin(HostShadowRasterCallSites), std::end(HostShadowRasterCallSites))},
    {"Surface", SurfacePlugin, "surface_shader.log", {HostPipelineSetupCallSite}},
};

std::string AnotherCopyLine(HMODULE first) {
  return "another copy of this plug-in has the calls: " + LogModulePath(first) +
         "; this copy changes nothing";
}

class CopiesOfAPlugin : public testing::TestWithParam<CopiedPlugin> {
 protected:
  void SetUp() override { EnterScratchFolder(); }
};

// Between thread starts and ends, something puts the game's own calls back (a plug-in unhooking itself, a
// copy protection restoring the code it checks): the first copy takes each back, the second writes nothing
// and says nothing more.
TEST_P(CopiesOfAPlugin, OnlyTheFirstCopyActsAndTheSecondNamesIt) {
  const CopiedPlugin& plugin = GetParam();
  std::vector<std::uintptr_t> gameTargets;
  for (std::uintptr_t site : plugin.sites) gameTargets.push_back(CallTarget(site));
  HMODULE first = LoadFreshInstance(plugin.fileName);
  ASSERT_NE(first, nullptr);
  const GameCodeSnapshot before = SnapshotGameCode();
  HMODULE second = LoadInstanceAs(plugin.fileName, FreshInstanceFolder() / "older copy.asi");
  ASSERT_NE(second, nullptr);
  EXPECT_THAT(ChangedCodeBytes(before, SnapshotGameCode()), testing::IsEmpty());
  CountProtectionChanges(second);
  gProtectionChanges = 0;

  for (int thread = 0; thread < 20; ++thread) {
    for (std::size_t i = 0; i < plugin.sites.size(); ++i) RetargetCall(plugin.sites[i], gameTargets[i]);
    RunThread();
    for (std::uintptr_t site : plugin.sites)
      EXPECT_TRUE(ModuleContains(first, CallTarget(site))) << "site " << LogAddress(site);
  }
  EXPECT_EQ(gProtectionChanges, 0);
  const std::vector<std::string> firstLog = LogBeside(first, plugin.logName);
  ASSERT_FALSE(firstLog.empty());
  EXPECT_EQ(LogBeside(second, "older copy.log"),
            (std::vector<std::string>{firstLog.front(), AnotherCopyLine(first)}));
}

// Three copies under different names: across thread starts and ends no log grows.
TEST_P(CopiesOfAPlugin, ThreeCopiesKeepTheirLogsShort) {
  const CopiedPlugin& plugin = GetParam();
  HMODULE first = LoadFreshInstance(plugin.fileName);
  HMODULE second = LoadInstanceAs(plugin.fileName, FreshInstanceFolder() / "plugin.asi");
  HMODULE third = LoadInstanceAs(plugin.fileName, FreshInstanceFolder() / "plugin.asi");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  const std::vector<std::string> firstLog = LogBeside(first, plugin.logName);
  ASSERT_FALSE(firstLog.empty());
  const std::vector<std::string> laterLog{firstLog.front(), AnotherCopyLine(first)};
  for (int thread = 0; thread < 20; ++thread) RunThread();
  for (std::uintptr_t site : plugin.sites)
    EXPECT_TRUE(ModuleContains(first, CallTarget(site))) << "site " << LogAddress(site);
  EXPECT_EQ(LogBeside(first, plugin.logName), firstLog);
  EXPECT_EQ(LogBeside(second, "plugin.log"), laterLog);
  EXPECT_EQ(LogBeside(third, "plugin.log"), laterLog);
}

// A first copy that redirected nothing (the build not yet recognised) is not pinned, and its loader may
// unload it: the next copy acts from the next thread start or end on, and says so.
TEST_P(CopiesOfAPlugin, WhenTheFirstCopyUnloadsHavingRedirectedNothingTheNextActs) {
  const CopiedPlugin& plugin = GetParam();
  const std::uintptr_t encrypted = plugin.sites.back();
  PatchGameCode(encrypted - 1, {Nop});
  HMODULE first = LoadFreshInstance(plugin.fileName);
  HMODULE second = LoadInstanceAs(plugin.fileName, FreshInstanceFolder() / "plugin.asi");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::string firstPath = LogModulePath(first);
  const auto firstBase = reinterpret_cast<std::uintptr_t>(first);
  ASSERT_TRUE(FreeLibrary(first));
  ASSERT_EQ(ModuleAt(firstBase), nullptr) << "a copy that redirected nothing stayed loaded";

  PatchGameCode(encrypted - 1, {CallRel32Opcode});
  RunThread();
  for (std::uintptr_t site : plugin.sites)
    EXPECT_TRUE(ModuleContains(second, CallTarget(site))) << "site " << LogAddress(site);
  const std::vector<std::string> log = LogBeside(second, "plugin.log");
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1],
            "another copy of this plug-in has the calls: " + firstPath + "; this copy changes nothing");
  EXPECT_EQ(log[2], firstPath + " was unloaded; this copy has the calls now");
}

INSTANTIATE_TEST_SUITE_P(Plugins, CopiesOfAPlugin, testing::ValuesIn(CopiedPlugins),
                         [](const testing::TestParamInfo<CopiedPlugin>& test) { return test.param.name; });

}  // namespace
