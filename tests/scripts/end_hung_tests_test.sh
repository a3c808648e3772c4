#!/usr/bin/env bash
# Runs scripts/end-hung-tests.sh on small fake test programs that print what a GoogleTest program under Wine
# prints (CRLF line ends, the test mains' crash report, Wine's own report of an unhandled exception) and
# exit or hang as a real one did, and checks the script's verdict and what it says. The hang limit is 2 s
# here, and each run is cut off after 30 s, so a script that hangs fails this test instead of stalling the
# suite.
#   end_hung_tests_test.sh SCRIPT
set -uo pipefail

script=$1
export HANG_LIMIT=2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What each fake program prints: GoogleTest's lines for one passing test, with Windows' line ends.
crlf() { printf '%s\r\n' "$@"; }
passing_test() {
  crlf '[==========] Running 1 test from 1 test suite.' '[ RUN      ] Suite.Name' '[       OK ] Suite.Name (3 ms)'
}
all_passed() {
  passing_test
  crlf '[==========] 1 test from 1 test suite ran. (3 ms total)' '[  PASSED  ] 1 test.'
}
# The test mains' report: its own line, after a line break, whatever the program wrote before it.
own_crash='crash: exception 0xc0000005 (access violation writing 0x005d9fda) at 0x10001d14 (surface_shader.dll+0x1d14) on thread 388, while no test ran'
# Wine's, for an exception that no filter took, after whatever the program wrote without a line end.
wine_crash='wine: Unhandled page fault on read access to 00000000 at address 7B012345 (thread 0024), starting debugger...'
export -f crlf passing_test all_passed
export own_crash wine_crash

failures=0
# check NAME EXPECTED_STATUS EXPECTED_MESSAGE FAKE_PROGRAM: the script's status, and a line of its standard
# error that must be there exactly (none when empty).
check() {
  local name=$1 expected=$2 message=$3 program=$4 status
  timeout 30 "$script" bash -c "$program" >"$scratch/out" 2>"$scratch/err"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAILED: $name: status $status, expected $expected" >&2
    failures=$((failures + 1))
  elif [ -n "$message" ] && ! grep -qxF -- "$message" "$scratch/err"; then
    echo "FAILED: $name: no line '$message' among:" >&2
    cat -A "$scratch/err" >&2
    failures=$((failures + 1))
  fi
}

while IFS='|' read -r name expected message program; do
  [ -n "$name" ] || continue
  check "$name" "$expected" "$message" "$program"
done <<'CASES'
all passed and exit 0 passes|0||all_passed
killed (137) while exiting after all passed passes|0|note: Wine's server killed the program while it was exiting, after all its tests had passed|all_passed; kill -KILL $$
killed before GoogleTest's summary fails|137||passing_test; kill -KILL $$
killed in a test started after the summary fails|137||all_passed; crlf '[ RUN      ] Suite.Again'; kill -KILL $$
killed after a failed test fails|137||crlf '[ RUN      ] Suite.Name' '[  FAILED  ] Suite.Name (1 ms)' '[==========] 1 test from 1 test suite ran. (1 ms total)' '[  PASSED  ] 0 tests.' '[  FAILED  ] 1 test, listed below:'; kill -KILL $$
own crash report after all passed, exit 0, fails|1|crashed: the program reported a crash; failing it (exit status 0)|all_passed; printf '\n%s\n' "$own_crash"
own crash report after all passed, killed while exiting, fails|137||all_passed; printf '\n%s\n' "$own_crash"; kill -KILL $$
own crash report between passing tests fails|1||passing_test; printf '\n%s\n' "$own_crash"; all_passed
Wine's crash report after a partial line and all passed fails|1||all_passed; printf 'partial %s\n' "$wine_crash"
Wine's crash report after all passed, killed while exiting, fails|137||all_passed; printf '%s\r\n' "$wine_crash"; kill -KILL $$
a program that fails fails|1||crlf '[ RUN      ] Suite.Name' '[  FAILED  ] Suite.Name (1 ms)'; exit 1
a hung test is named whole, without the carriage return|124|hang: test Suite.Name took longer than 2 s; ending the program|crlf '[ RUN      ] Suite.Name'; sleep 60
a hang at the program's start is named so|124|hang: the program's start took longer than 2 s; ending the program|sleep 60
a hang after a test, before the next, is named so|124|hang: the program after test Suite.Name took longer than 2 s; ending the program|passing_test; sleep 60
CASES

# expect_line NAME PATTERN: a line of the last run's standard error matches the extended regular expression.
expect_line() {
  grep -qE -- "$2" "$scratch/err" || {
    echo "FAILED: $1: no line matching '$2' among:" >&2
    cat -A "$scratch/err" >&2
    failures=$((failures + 1))
  }
}
check "a hang at the exit" 124 "" 'all_passed; sleep 60'
expect_line "a hang at the exit names the exit and the last test" \
  "^hang: the program's exit after its last test, Suite.Name \(.+\) took longer than 2 s; ending the program$"

# A process the program started (as Wine's desktop can be) inherits its output and may hold it open for
# long: the program's end ends the run all the same, as passed.
check "a program whose started process holds its output" 0 "" \
  "all_passed; sleep 61 & echo \$! >'$scratch/holder'; exit 0"
[ ! -s "$scratch/holder" ] || kill "$(cat "$scratch/holder")" 2>/dev/null

# Ctrl-C or TERM to the script ends the program's process group, which runs in a session of its own, with
# whatever the program started.
for signal in INT TERM; do
  rm -f "$scratch/pids"
  # With job control on, the script started in the background keeps SIGINT (a non-interactive shell's
  # background commands ignore it, and an ignored signal cannot be trapped).
  set -m
  "$script" bash -c "sleep 60 & echo \$\$ \$! >'$scratch/pids'; crlf '[ RUN      ] Suite.Name'; wait" \
    >/dev/null 2>&1 &
  runner=$!
  set +m
  for _ in $(seq 100); do [ -s "$scratch/pids" ] && break; sleep 0.1; done
  kill -"$signal" "$runner"
  timeout 10 tail --pid="$runner" -f /dev/null
  left=""
  pids=()
  [ ! -s "$scratch/pids" ] || read -r -a pids <"$scratch/pids"
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      left="$left $pid"
      kill -KILL "$pid"
    fi
  done
  if [ ! -s "$scratch/pids" ] || [ -n "$left" ]; then
    echo "FAILED: $signal to the script left the program's processes running:${left:- (never started)}" >&2
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
