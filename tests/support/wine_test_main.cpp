// Main of the Windows test programs that do not stand in for the game.
#include <gtest/gtest.h>

#include "crash_report.h"
#include "hang_watchdog.h"
#include "running_test.h"
#include "test_isolation.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RecordRunningTest();
  EndProcessOnCrash();
  EndProcessOnHang();
  IsolateEachTest(nullptr);
  const int result = RUN_ALL_TESTS();
  StopHangWatchdog();
  return result;
}
