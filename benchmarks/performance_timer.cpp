/*
 * Times repeated work by Windows' performance counter and takes the median of several runs.
 */
#include "performance_timer.h"

#include <windows.h>

#include <algorithm>

double NanosecondsPerRun(int repetitions, const std::function<void()>& work) {
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (int i = 0; i < repetitions; ++i) work();
  QueryPerformanceCounter(&end);
  const double seconds =
      static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  // For example, 20,000 ticks at 10 MHz is 2 ms, or 200 ns per run over 10,000 repetitions;
  // `repetitions` must be above zero.
  return seconds * 1e9 / repetitions;
}

double Median(std::vector<double> values) {
  // Only partially orders the copy: index size/2 gets what a full sort would put there, which is
  // index 15 of 31. `values` must not be empty.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}
