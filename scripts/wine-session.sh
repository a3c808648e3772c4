#!/usr/bin/env bash
# Starts or stops the Wine session of one build: its own prefix and a persistent wineserver.
#   wine-session.sh start PREFIX   create the prefix if needed and keep its wineserver running
#   wine-session.sh stop PREFIX    stop that prefix's wineserver (and with it every process of the prefix)
# The server and Wine's service processes outlive this script. They start here with their standard streams
# on /dev/null (started from inside a test, they would inherit the test runner's pipes and make it wait
# for them) and without the start-up lock (they would hold it for good).
#
# Under qemu's i386 emulation each 32-bit Wine process takes about a minute to start, which one of Wine's
# own waits does not allow for: the first process of a new prefix gives the prefix's creation, which runs
# 32-bit programs too, five minutes, then fails while the creation goes on. So a new session waits for the
# creation itself and checks the prefix.
set -euo pipefail

action=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-environment.sh" "$2"

quietly() {
  "$@" </dev/null >/dev/null 2>&1 9>&-
}

# Whether Wine is still creating this prefix: its `wineboot --init` runs until the prefix is complete.
creating_prefix() {
  local pid
  for pid in $(pgrep -f 'wineboot.exe --init' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

# Boots the prefix in the new server, creating it the first time, which starts Wine's services, and
# switches its debugger off (a prefix made by an earlier build included). A creation cut short (a crash
# under emulation) leaves a prefix without its 64-bit or 32-bit system DLLs: it is made anew once.
boot_prefix() {
  local attempt
  for attempt in 1 2; do
    quietly "$WINE64" wineboot.exe || true
    while creating_prefix; do sleep 2; done
    if [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] &&
      [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
      quietly "$WINE64" reg.exe import "Z:$here/crash-without-debugger.reg" ||
        echo "wine-session: could not switch off the debugger in $WINEPREFIX; a crash will wait for it" >&2
      return 0
    fi
    echo "wine-session: creating the prefix $WINEPREFIX failed (attempt $attempt)" >&2
    quietly wineserver -k || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    quietly wineserver -p
  done
  exit 1
}

# Starts the desktop process that every program that draws shares, where there is a display. Started by
# the first such test program instead, it would keep that program's standard error (Wine hands it on to
# the processes it starts), and ctest would wait for that test until the desktop ends with the last
# program of the run, one of its two test slots lost meanwhile.
start_desktop() {
  [ -n "${DISPLAY:-}" ] || return 0
  "$WINE64" explorer.exe /desktop </dev/null >/dev/null 2>&1 9>&- &
}

case "$action" in
start)
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  # Exit status 2 means a server of this prefix is already running, with its services.
  status=0
  quietly wineserver -p || status=$?
  case $status in
  0)
    boot_prefix
    start_desktop
    ;;
  2) ;;
  *)
    echo "wine-session: wineserver failed to start (status $status)" >&2
    exit 1
    ;;
  esac
  ;;
stop)
  wineserver -k </dev/null >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: wine-session.sh start|stop PREFIX" >&2
  exit 2
  ;;
esac
