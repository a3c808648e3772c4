#include "running_test.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace {

char gName[512] = "";
// Set after the name is written and cleared before it is: a reader that finds a start unchanged after
// copying the name, and too old to be a new test's, has copied that test's name.
std::atomic<std::uint64_t> gStart{0};

class RunningTestRecorder : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& test) override {
    std::snprintf(gName, sizeof gName, "%s.%s", test.test_suite_name(), test.name());
    gStart = GetTickCount64();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    gStart = 0;
    gName[0] = '\0';
  }
};

}  // namespace

void RecordRunningTest() {
  testing::UnitTest::GetInstance()->listeners().Append(new RunningTestRecorder);
}

const char* RunningTestName() {
  return gName;
}

std::uint64_t RunningTestStart() {
  return gStart;
}
