// The test that is running, recorded as it starts, for code that must not ask GoogleTest: the crash filter
// runs while another thread may hold GoogleTest's lock.
#pragma once

// Appends the listener that records each test's name at its start and forgets it at its end.
void RecordRunningTest();

// "Suite.Test" of the running test; empty while no test runs.
const char* RunningTestName();
