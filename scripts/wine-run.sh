#!/usr/bin/env bash
# The build's emulator: runs one Windows program in the build's Wine prefix.
#   wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail

prefix=$1
shift
here=$(dirname "$0")
"$here/wine-session.sh" start "$prefix"
. "$here/wine-environment.sh" "$prefix"
exec wine "$@"
