# Sourced by the Wine scripts: the environment every Wine process of a build runs in.
#   . wine-environment.sh PREFIX
# A 32-bit prefix of the build's own and Wine's debug output off. Off too are the parts of Wine the tests
# never need, each a process that takes a minute to start under emulation: Mono and Gecko, the menu
# builder, and the services a session would start (plug and play, the device drivers' host, the service
# host, the RPC service).
export WINEPREFIX=$(realpath -m "$1")
export WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,plugplay.exe,winedevice.exe,svchost.exe,rpcss.exe=d"
