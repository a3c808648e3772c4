// A thread of the game, started and run to its end: Windows calls every loaded plug-in's DllMain at its
// start and at its end.
#pragma once

#include <windows.h>

// Runs `body` (nothing when null) on a new thread and waits for the thread to end.
void RunThread(LPTHREAD_START_ROUTINE body = nullptr, LPVOID argument = nullptr);
