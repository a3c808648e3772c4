# Sourced by the Wine scripts: the environment every Wine process of a build runs in.
#   . wine-environment.sh PREFIX
# A 32-bit prefix of the build's own, Wine's debug output off, and no Mono, Gecko or menu builder: the
# tests need none of them, and under emulation each would cost minutes.
export WINEPREFIX=$(realpath -m "$1")
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
