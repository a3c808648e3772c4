/*
 * Runs a routine, or an empty one, on a new thread and waits until that thread has ended.
 */
#include "game_thread.h"

#include <gtest/gtest.h>

namespace {

DWORD WINAPI DoNothing(LPVOID) {
  return 0;
}

}  // namespace

void RunThread(LPTHREAD_START_ROUTINE body, LPVOID argument) {
  HANDLE thread = CreateThread(nullptr, 0, body ? body : DoNothing, argument, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}
