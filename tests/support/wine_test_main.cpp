// Main of the Windows test programs that do not stand in for the game.
#include <gtest/gtest.h>

#include "crash_report.h"
#include "running_test.h"
#include "test_isolation.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RecordRunningTest();
  EndProcessOnCrash();
  IsolateEachTest(nullptr);
  return RUN_ALL_TESTS();
}
