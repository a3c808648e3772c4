#include "thread_start_cost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "loader_entry_point.h"
#include "performance_timer.h"

namespace {

constexpr int Runs = 31;  // odd, so the median is one of the runs
constexpr int ThreadsPerRun = 200;

DWORD WINAPI DoNothing(LPVOID) {
  return 0;
}

void StartAndEndThread() {
  HANDLE thread = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
  if (!thread) {
    std::fprintf(stderr, "speed benchmark: cannot start a thread\n");
    std::exit(1);
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// The plug-ins' own share of a thread start and end, without the thread: each entry point called as the
// loader calls it then. Far steadier than the thread's own cost, which under Wine varies by more.
void CallAtAThreadStartAndEnd(const std::vector<HMODULE>& plugins, const std::vector<void*>& entryPoints) {
  for (std::size_t i = 0; i < plugins.size(); ++i) {
    const auto entry = reinterpret_cast<EntryPoint>(entryPoints[i]);
    entry(plugins[i], DLL_THREAD_ATTACH, nullptr);
    entry(plugins[i], DLL_THREAD_DETACH, nullptr);
  }
}

}  // namespace

void ReportThreadStartCost(const std::vector<HMODULE>& plugins) {
  std::vector<void*> entryPoints;
  for (HMODULE plugin : plugins) entryPoints.push_back(LoaderEntryPoint(plugin));
  const auto callPlugins = [&](bool call) {
    for (std::size_t i = 0; i < plugins.size(); ++i)
      SetLoaderEntryPoint(plugins[i], call ? entryPoints[i] : nullptr);
  };

  std::vector<double> bare;
  std::vector<double> withPlugins;
  std::vector<double> ratios;
  std::vector<double> entryPointsAlone;
  for (int run = 0; run < Runs; ++run) {
    // Thread by thread in turn, so that whatever else slows the machine down meanwhile slows both alike.
    double bareTotal = 0;
    double withPluginsTotal = 0;
    for (int thread = 0; thread < ThreadsPerRun; ++thread) {
      callPlugins(false);
      bareTotal += NanosecondsPerRun(1, StartAndEndThread);
      callPlugins(true);
      withPluginsTotal += NanosecondsPerRun(1, StartAndEndThread);
    }
    bare.push_back(bareTotal / ThreadsPerRun);
    withPlugins.push_back(withPluginsTotal / ThreadsPerRun);
    ratios.push_back(withPlugins.back() / bare.back());
    entryPointsAlone.push_back(
        NanosecondsPerRun(ThreadsPerRun, [&] { CallAtAThreadStartAndEnd(plugins, entryPoints); }));
  }
  std::printf("Thread start and end (medians of %d runs of %d threads each way, alternating)\n", Runs,
              ThreadsPerRun);
  std::printf("  without the plug-ins' entry points: %8.1f us\n", Median(bare) / 1000.0);
  std::printf("  with both plug-ins:                 %8.1f us\n", Median(withPlugins) / 1000.0);
  std::printf("  ratio: %.2f (runs from %.2f to %.2f)\n", Median(ratios),
              *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  std::printf("  both plug-ins' entry points alone, called as at a thread start and end: %.1f us\n",
              Median(entryPointsAlone) / 1000.0);
}
