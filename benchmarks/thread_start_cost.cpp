#include "thread_start_cost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "loader_entry_point.h"
#include "performance_timer.h"

namespace {

constexpr int Runs = 15;  // odd, so the median is one of the runs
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
  for (int run = 0; run < Runs; ++run) {
    callPlugins(false);
    bare.push_back(NanosecondsPerRun(ThreadsPerRun, StartAndEndThread));
    callPlugins(true);
    withPlugins.push_back(NanosecondsPerRun(ThreadsPerRun, StartAndEndThread));
    ratios.push_back(withPlugins.back() / bare.back());
  }
  std::printf("Thread start and end (medians of %d runs of %d threads)\n", Runs, ThreadsPerRun);
  std::printf("  without the plug-ins' entry points: %8.1f us\n", Median(bare) / 1000.0);
  std::printf("  with both plug-ins:                 %8.1f us\n", Median(withPlugins) / 1000.0);
  std::printf("  ratio: %.2f (runs from %.2f to %.2f)\n", Median(ratios),
              *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
}
