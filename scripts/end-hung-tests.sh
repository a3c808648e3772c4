#!/usr/bin/env bash
# Runs a GoogleTest program and ends it when one of its tests, or its start or end, takes longer than its
# limit, naming the test, instead of leaving it to ctest's timeout. A plug-in that hangs in DllMain holds
# the loader lock, so nothing inside the program could end it; and a watchdog thread of the program's own
# made qemu's emulation crash the program's Direct3D tests. The limit is 45 s, and 180 s where qemu runs
# 32-bit programs (the slowest test takes 1.9 s natively and 28 s emulated, the first frame a program
# renders; an emulated program's start takes about a minute).
#   end-hung-tests.sh COMMAND [ARGUMENTS...]
set -uo pipefail

limit=45
# A qemu-i386 handler, registered by install-deps.sh or emulate-32bit.sh, is tried before the kernel's own
# loader: where one is enabled, qemu runs the test programs.
if grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
  limit=180
fi

output=$(mktemp -u)
mkfifo "$output"
trap 'rm -f "$output"' EXIT
# A session and process group of its own, so that a hung program is ended with whatever it started.
setsid "$@" >"$output" 2>&1 &
program=$!
exec 3<"$output"

end_hung() {
  echo "hang: $phase took longer than $limit s; ending the program" >&2
  kill -KILL -- "-$program" 2>/dev/null
  wait "$program" 2>/dev/null
  exit 124
}

# GoogleTest prints "[ RUN      ] Suite.Test" as a test starts and "[       OK ]", "[  FAILED  ]" or
# "[  SKIPPED ]" as it ends, flushing each line. The clock starts anew at each, and also runs for the
# program's start and for whatever it does between and after its tests (its exit, with the plug-ins'
# DllMain, among them).
test=""
passed=""  # GoogleTest's summary, once it says every test passed
failed=""
phase="the program's start"
started=$SECONDS
while :; do
  left=$((started + limit - SECONDS))
  [ "$left" -gt 0 ] || end_hung
  if IFS= read -r -t "$left" line <&3; then
    printf '%s\n' "$line"
    case $line in
    "[ RUN      ] "*)
      test=${line#"[ RUN      ] "}
      phase="test $test"
      started=$SECONDS
      ;;
    "[       OK ] "* | "[  FAILED  ] "* | "[  SKIPPED ] "*)
      phase="the program after test $test"
      started=$SECONDS
      ;;&
    "[  FAILED  ] "*) failed=yes ;;
    "[  PASSED  ] "*) passed=yes ;;
    esac
  else
    status=$?
    [ -z "$line" ] || printf '%s' "$line"
    [ "$status" -le 128 ] || end_hung
    break
  fi
done
wait "$program"
status=$?
# Wine's server kills a process one second after its last thread ended if it has not exited by then; under
# qemu's emulation, on a busy machine, the exit of a program that drew with Direct3D (Mesa's clean-up) can
# take longer. No code of the program's own runs then, so once GoogleTest said that every test passed,
# that kill is said and not counted as a failure.
if [ "$status" -eq 137 ] && [ -n "$passed" ] && [ -z "$failed" ]; then
  echo "note: Wine's server killed the program while it was exiting, after all its tests had passed" >&2
  exit 0
fi
exit "$status"
