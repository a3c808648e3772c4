// All tests of a program run in one process (under emulation a Wine process start costs about a minute),
// yet each starts as it would in a process of its own: the plug-in instances of earlier tests are retired,
// and whatever else the program resets is reset.
#pragma once

// Before each test: RetireLoadedInstances(), then `reset` when given.
void IsolateEachTest(void (*reset)());
