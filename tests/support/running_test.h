// The test that is running, recorded as it starts, for code that must not ask GoogleTest: the crash filter
// and the hang watchdog run while another thread may hold GoogleTest's lock.
#pragma once

#include <cstdint>

// Appends the listener that records each test's name and start at its start and forgets both at its end.
void RecordRunningTest();

// "Suite.Test" of the running test; empty while no test runs.
const char* RunningTestName();

// GetTickCount64() at the running test's start; 0 while no test runs.
std::uint64_t RunningTestStart();
