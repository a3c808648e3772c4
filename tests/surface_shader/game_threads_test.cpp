// Both plug-ins in a game whose threads keep running the code around the call sites while other threads
// start and end: every start and end runs both DllMains, which write those sites again when something put
// the game's own calls back meanwhile, and a page that lost its execute permission for that moment would
// crash the thread running there.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <sstream>
#include <string>

#include "game_code.h"
#include "game_memory.h"
#include "game_thread.h"
#include "host_call_trace.h"
#include "host_game.h"
#include "plugin_module.h"
#include "scratch_folder.h"
#include "stand_in_host.h"
#include "surface_plugin_fixture.h"

namespace {

constexpr char IniFile[] = "extra_resources/orv_shadows.ini";
// The sizes the ini takes in turn while threads start and end.
constexpr int ShadowSizes[] = {256, 512, 1024};
constexpr int ThreadStarts = 100;

// What the game asks for at a shadow site, and what its raster creation answers: the size it was asked
// for, width in the high half, and nothing when the depth and flags did not come through.
constexpr std::uint32_t RequestedWidth = 64;
constexpr std::uint32_t RequestedHeight = 32;
constexpr std::uint32_t Depth = 0x11223344;
constexpr std::uint32_t Flags = 0x55667788;
constexpr std::uint32_t RasterAnswer(std::uint32_t width, std::uint32_t height) {
  return width << 16 | height;
}

// What the game's set-up and the render callback installation both answer for the game's argument.
constexpr std::uint32_t PipelineInstalled = 0x5E7C0DE5;

bool IsShadowAnswer(std::uint32_t answer) {
  if (answer == RasterAnswer(RequestedWidth, RequestedHeight)) return true;  // the game's own call, put back
  for (int size : ShadowSizes) {
    if (answer == RasterAnswer(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size)))
      return true;
  }
  return false;
}

// A game thread that runs into a call-site page without execute permission faults there, and the game
// crashes. Here each such fault is counted and the instruction tried again (the writer puts the protection
// back a moment later), so that the test can say how often it happened; a page that never gets it back
// crashes the program after a bounded number of tries.
std::atomic<int> gExecuteFaults{0};
constexpr int MostExecuteFaults = 100000;

LONG CALLBACK CountExecuteFault(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2 ||
      record.ExceptionInformation[0] != EXCEPTION_EXECUTE_FAULT ||
      record.ExceptionInformation[1] < GameCodeStart || record.ExceptionInformation[1] >= GameCodeEnd) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  if (gExecuteFaults.fetch_add(1, std::memory_order_relaxed) >= MostExecuteFaults) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  SwitchToThread();
  return EXCEPTION_CONTINUE_EXECUTION;
}

class ExecuteFaultCount {
 public:
  ExecuteFaultCount() : handler_(AddVectoredExceptionHandler(1, CountExecuteFault)) {
    gExecuteFaults.store(0, std::memory_order_relaxed);
  }
  ~ExecuteFaultCount() { RemoveVectoredExceptionHandler(handler_); }
  int Count() const { return gExecuteFaults.load(std::memory_order_relaxed); }

 private:
  void* handler_;
};

constexpr std::uintptr_t AllSites[] = {HostPipelineSetupCallSite,    HostShadowRasterCallSites[0],
                                       HostShadowRasterCallSites[1], HostShadowRasterCallSites[2],
                                       HostShadowRasterCallSites[3], HostShadowRasterCallSites[4]};
constexpr std::size_t SiteCount = sizeof AllSites / sizeof AllSites[0];

// Something else in the game that puts the game's own calls back at all six sites, as a plug-in that
// unhooks itself or a copy protection that restores the code it checks does: the plug-ins take a call that
// reaches the game's own function again, so both DllMains write every site at each thread start and end.
// (A call that another plug-in's code keeps taking back is left to it after one taking back.)
class GameCallRestorer {
 public:
  // Made before the plug-ins load, while the calls are the game's.
  GameCallRestorer() {
    for (std::size_t i = 0; i < SiteCount; ++i) gameTargets_[i] = CallTarget(AllSites[i]);
  }

  void PutGameCallsBack() const {
    for (std::size_t i = 0; i < SiteCount; ++i) RetargetCall(AllSites[i], gameTargets_[i]);
  }

  // On a thread of its own: it puts the calls back after the plug-ins' DllMains ran for its start, so that
  // they write them again at its end.
  static DWORD WINAPI PutBackOnThread(LPVOID restorer) {
    static_cast<const GameCallRestorer*>(restorer)->PutGameCallsBack();
    return 0;
  }

 private:
  std::uintptr_t gameTargets_[SiteCount];
};

// A game thread that keeps executing the calls at all six sites, checking each call's result, until it
// is stopped.
class GameThread {
 public:
  GameThread() : thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}
  ~GameThread() { Stop(); }
  GameThread(const GameThread&) = delete;
  GameThread& operator=(const GameThread&) = delete;

  bool Started() const { return thread_ != nullptr; }

  // Waits until the thread has been through all six sites once.
  void WaitForFirstRound() const {
    while (rounds_.load(std::memory_order_relaxed) == 0) Sleep(1);
  }

  long Rounds() const { return rounds_.load(std::memory_order_relaxed); }

  void Stop() {
    if (!thread_) return;
    stop_.store(true, std::memory_order_relaxed);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }

  // Read once stopped.
  int WrongResults() const { return wrongResults_; }
  const std::string& FirstWrongResult() const { return firstWrongResult_; }

 private:
  static DWORD WINAPI Run(LPVOID self) {
    static_cast<GameThread*>(self)->RunRounds();
    return 0;
  }

  void RunRounds() {
    while (!stop_.load(std::memory_order_relaxed)) {
      for (std::uintptr_t site : HostShadowRasterCallSites) {
        Check(site, HostCallSite(site)(RequestedWidth, RequestedHeight, Depth, Flags), IsShadowAnswer);
      }
      Check(HostPipelineSetupCallSite, HostCallSite(HostPipelineSetupCallSite)(PipelineArgument, 0, 0, 0),
            [](std::uint32_t answer) { return answer == PipelineInstalled; });
      // The stand-in records every call; nobody reads this thread's.
      ResetHostCallTrace();
      rounds_.fetch_add(1, std::memory_order_relaxed);
    }
  }

  template <typename Expected>
  void Check(std::uintptr_t site, std::uint32_t answer, Expected expected) {
    if (expected(answer)) return;
    if (wrongResults_++ == 0) {
      std::ostringstream text;
      text << "the call at site 0x" << std::hex << site << " returned 0x" << answer;
      firstWrongResult_ = text.str();
    }
  }

  std::atomic<bool> stop_{false};
  std::atomic<long> rounds_{0};
  int wrongResults_ = 0;
  std::string firstWrongResult_;
  HANDLE thread_;
};

void WriteShadowSize(int size) {
  WriteTextFile(IniFile, "[pedshadows]\nres=" + std::to_string(size) + "\n");
}

class GameThreadsTest : public testing::Test {
 protected:
  void SetUp() override {
    EnterScratchFolder();
    SetHostBehaviour(HostFunction::RasterCreate, [](const HostCall& call) {
      const bool passedOn = call.arguments[2] == Depth && call.arguments[3] == Flags;
      return passedOn ? RasterAnswer(call.arguments[0], call.arguments[1]) : 0;
    });
    const HostBehaviour installed = [](const HostCall& call) {
      return call.arguments[0] == PipelineArgument ? PipelineInstalled : 0;
    };
    SetHostBehaviour(HostFunction::PipelineSetup, installed);
    SetHostBehaviour(HostFunction::InstallRenderCallback, installed);
  }
};

TEST_F(GameThreadsTest, CallSitesKeepRunningWhileThreadsStartAndEnd) {
  const ExecuteFaultCount executeFaults;
  const GameCallRestorer restorer;
  WriteShadowSize(ShadowSizes[0]);
  HMODULE shadow = LoadFreshInstance("shadow_resolution.dll");
  HMODULE surface = LoadFreshInstance("surface_shader.dll");
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(surface, nullptr);

  GameThread game;
  ASSERT_TRUE(game.Started());
  game.WaitForFirstRound();
  const long roundsBefore = game.Rounds();
  for (int start = 0; start < ThreadStarts; ++start) {
    WriteShadowSize(ShadowSizes[start % (sizeof ShadowSizes / sizeof ShadowSizes[0])]);
    // Put back before the thread starts and again while it runs: both DllMains write at its start and at
    // its end.
    restorer.PutGameCallsBack();
    RunThread(GameCallRestorer::PutBackOnThread, const_cast<GameCallRestorer*>(&restorer));
  }
  const long roundsDuring = game.Rounds() - roundsBefore;
  game.Stop();

  EXPECT_EQ(executeFaults.Count(), 0)
      << "the game thread found a call site's page without execute permission " << executeFaults.Count()
      << " times in " << ThreadStarts << " thread starts and ends; a game crashes at the first";
  EXPECT_EQ(game.WrongResults(), 0) << game.FirstWrongResult();
  EXPECT_GT(roundsDuring, 0) << "the game thread ran no game code while threads started and ended";

  // The game thread's own end was the last: both plug-ins hold their sites again, and their hooks work.
  EXPECT_TRUE(ModuleContains(surface, CallTarget(HostPipelineSetupCallSite)));
  EXPECT_EQ(HostCallSite(HostPipelineSetupCallSite)(PipelineArgument, 0, 0, 0), PipelineInstalled);
  for (std::uintptr_t site : HostShadowRasterCallSites) {
    EXPECT_TRUE(ModuleContains(shadow, CallTarget(site))) << "site 0x" << std::hex << site;
    const std::uint32_t answer = HostCallSite(site)(RequestedWidth, RequestedHeight, Depth, Flags);
    EXPECT_NE(answer, RasterAnswer(RequestedWidth, RequestedHeight)) << "site 0x" << std::hex << site;
    EXPECT_TRUE(IsShadowAnswer(answer)) << "site 0x" << std::hex << site << " returned 0x" << answer;
  }
}

}  // namespace
