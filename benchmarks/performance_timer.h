// Wall-clock time of repeated work by Windows' performance counter, and the median of several runs.
#pragma once

#include <functional>
#include <vector>

// Runs `work` `repetitions` times and returns the nanoseconds one run took on average.
double NanosecondsPerRun(int repetitions, const std::function<void()>& work);

// The middle value of an odd number of runs' figures: one of the runs, unmoved by a few disturbed ones.
double Median(std::vector<double> values);
