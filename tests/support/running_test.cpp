#include "running_test.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

char gName[512] = "";

class RunningTestRecorder : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& test) override {
    std::snprintf(gName, sizeof gName, "%s.%s", test.test_suite_name(), test.name());
  }
  void OnTestEnd(const testing::TestInfo&) override { gName[0] = '\0'; }
};

}  // namespace

void RecordRunningTest() {
  testing::UnitTest::GetInstance()->listeners().Append(new RunningTestRecorder);
}

const char* RunningTestName() {
  return gName;
}
