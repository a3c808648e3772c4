// A test program that crashes ends at once and says where, instead of starting Wine's debugger: under
// ctest nobody attends a debugger, which waits, and the suite would hang until ctest's timeout.
#pragma once

// Installs the process's last-chance exception filter: it prints the exception's code and address, the
// module that holds the address and the test that was running (as RecordRunningTest records it) to the
// standard error, then ends the process with the exception code as its exit status.
void EndProcessOnCrash();
