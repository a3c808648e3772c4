# shellcheck shell=bash
# Sourced by the Wine scripts: the environment every Wine process of a build runs in.
#   . wine-environment.sh PREFIX
# A prefix of the build's own, Wine's debug output off, and no Mono, Gecko or menu builder, which the tests
# never need. The prefix is a 64-bit one that runs 32-bit programs: the test programs are 32-bit, while
# Wine's own processes (the prefix's creation, its services, the desktop) are 64-bit. Where 32-bit programs
# run only under qemu's emulation, each costing about a minute to start, Wine's own processes then still
# run natively.
WINEPREFIX=$(realpath -m "$1")
export WINEPREFIX
# Overrides the caller sets (a test that switches a DLL off) come after these.
export WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# Debian's `wine` always starts the 32-bit loader, which hands a 64-bit program on to this one only once
# it has started itself: Wine's own programs are started with this one.
export WINE64=/usr/lib/wine/wine64
