#!/usr/bin/env bash
# Runs a GoogleTest program, fails it when it reports a crash anywhere in its output, and ends it when one
# of its tests, or its start or end, takes longer than its limit, naming the test, instead of leaving it to
# ctest's timeout. A plug-in that hangs in DllMain holds
# the loader lock, so nothing inside the program could end it; and a watchdog thread of the program's own
# made qemu's emulation crash the program's Direct3D tests. The limit is 45 s, and 180 s where qemu runs
# 32-bit programs (the slowest test takes 1.9 s natively and 28 s emulated, the first frame a program
# renders; an emulated program's start takes about a minute). HANG_LIMIT, in seconds, sets another (the
# script's own tests use a short one).
#   end-hung-tests.sh COMMAND [ARGUMENTS...]
set -uo pipefail

limit=45
# A qemu-i386 handler, registered by install-deps.sh or emulate-32bit.sh, is tried before the kernel's own
# loader: where one is enabled, qemu runs the test programs.
if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
  limit=180
  # The few tests that qemu's emulation cannot run leave themselves out by it.
  export TESTS_UNDER_QEMU=1
fi
limit=${HANG_LIMIT:-$limit}

output=$(mktemp -u)
mkfifo "$output"
program=""
trap 'rm -f "$output"' EXIT

# Ends the program with whatever it started: its session and process group are its own.
end_program() {
  [ -z "$program" ] || kill -KILL -- "-$program" 2>/dev/null
  [ -z "$program" ] || wait "$program" 2>/dev/null
}
# Ctrl-C on a terminal reaches only this script's process group, and ctest or a user's kill only this
# script: the program in its own session would run on.
trap 'end_program; exit 130' INT
trap 'end_program; exit 143' TERM
trap 'end_program; exit 129' HUP
setsid "$@" >"$output" 2>&1 &
program=$!
exec 3<"$output"

end_hung() {
  echo "hang: $phase took longer than $limit s; ending the program" >&2
  end_program
  exit 124
}

# Whether the program has ended: reaped by this shell already, or a zombie not yet reaped.
program_ended() {
  local stat
  kill -0 "$program" 2>/dev/null || return 0
  stat=$(<"/proc/$program/stat") || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

# GoogleTest prints "[ RUN      ] Suite.Test" as a test starts and "[       OK ]", "[  FAILED  ]" or
# "[  SKIPPED ]" as it ends, flushing each line. The clock starts anew at each, and also runs for the
# program's start and for whatever it does between and after its tests. After the last test the program
# returns from main: the C++ run-time's static destructors run, then ExitProcess calls each DLL still
# loaded with DLL_PROCESS_DETACH (the plug-ins' DllMain among them), all under the loader lock.
# A Windows program writes its lines with CRLF; the carriage return is no part of a test's name.
test=""
running=""  # a test started and has not ended
ran=""      # GoogleTest said how many tests ran: the program's exit follows
passed=""   # GoogleTest's summary, once it says every test passed
failed=""
crashed=""  # the first crash report
phase="the program's start"
started=$SECONDS
follow() {
  case $line in
  "[ RUN      ] "*)
    test=${line#"[ RUN      ] "}
    phase="test $test"
    running=yes
    ran=""
    passed=""
    started=$SECONDS
    ;;
  "[       OK ] "* | "[  FAILED  ] "* | "[  SKIPPED ] "*)
    # GoogleTest's summary lists the failed tests again, after the program's last test.
    [ -n "$ran" ] || phase="the program after test $test"
    running=""
    started=$SECONDS
    ;;&
  "[==========] "*" ran."*)
    ran=yes
    phase="the program's exit after its last test, $test (its static destructors, then each DLL's process detach)"
    started=$SECONDS
    ;;
  "[  FAILED  ] "*) failed=yes ;;
  "[  PASSED  ] "*) passed=yes ;;
  # The test mains' last-chance exception filter, and Wine's own report for an exception no filter took
  # ("wine: Unhandled page fault on read access to ... (thread 0024), starting debugger...").
  "crash: "* | *"wine: "*", starting debugger...") crashed=${crashed:-$line} ;;
  esac
}
# The output is read a second at a time, to notice the program's end: a process it started inherits its
# output and can hold it open long after. Wine's desktop does so when the program starts it (when the
# session's own was not yet up): it runs until the last program on the desktop ends, so the program
# seemed to take as long to exit as another program ran on beside it (23 s and 44 s were seen).
pending=""  # a line read only in part when a read timed out
ended=""
while :; do
  left=$((started + limit - SECONDS))
  [ "$left" -gt 0 ] || end_hung
  if IFS= read -r -t 1 line <&3; then
    line=${pending}${line}
    pending=""
    line=${line%$'\r'}
    printf '%s\n' "$line"
    follow
  else
    status=$?
    pending=${pending}${line}
    # The end of the output, or a second of silence after the program ended.
    if [ "$status" -le 128 ] || [ -n "$ended" ]; then break; fi
    if program_ended; then ended=yes; fi
  fi
done
line=${pending%$'\r'}
[ -z "$line" ] || printf '%s' "$line"
follow
wait "$program"
status=$?
# A crash fails the program wherever it came, even after every test passed and with exit status 0 (a
# static destructor's, or a plug-in's process detach's).
if [ -n "$crashed" ]; then
  echo "crashed: the program reported a crash; failing it (exit status $status)" >&2
  [ "$status" -ne 0 ] || status=1
  exit "$status"
fi
# Wine's server kills a process one second after its last thread ended if it has not exited by then; under
# qemu's emulation, on a busy machine, the exit of a program that drew with Direct3D (Mesa's clean-up) can
# take longer. No code of the program's own runs then, so once GoogleTest said that every test passed, its
# last test had ended and nothing crashed, that kill is said and not counted as a failure.
if [ "$status" -eq 137 ] && [ -n "$passed" ] && [ -z "$running" ] && [ -z "$failed" ]; then
  echo "note: Wine's server killed the program while it was exiting, after all its tests had passed" >&2
  exit 0
fi
exit "$status"
