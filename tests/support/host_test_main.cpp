// Main of every test program that stands in for the game: the game's code must be in place before a
// test loads a plug-in, and each test finds the game as the stand-in first laid it out.
#include <gtest/gtest.h>

#include "crash_report.h"
#include "running_test.h"
#include "stand_in_host.h"
#include "test_isolation.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RecordRunningTest();
  EndProcessOnCrash();
  StartStandInHost();
  IsolateEachTest(ResetStandInHost);
  return RUN_ALL_TESTS();
}
