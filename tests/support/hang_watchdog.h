// A test program whose test hangs ends soon and names the test, instead of running until ctest's timeout:
// a hang in a plug-in's DllMain holds the loader lock, so nothing in the program would end it sooner.
#pragma once

// Starts a thread that ends the process with exit code ERROR_TIMEOUT once one test has run longer than its
// limit, a minute natively and three under qemu's i386 emulation (the clock starts anew with each test and
// runs only while one does). It prints the test's name to the standard error first.
void EndProcessOnHang();

// Ends the watchdog once the tests are done, before the process exits.
void StopHangWatchdog();
