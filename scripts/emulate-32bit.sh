#!/usr/bin/env bash
# Runs a command as if this machine ran no 32-bit x86 programs itself: every i386 program the command
# starts, Wine's among them, goes through qemu's i386 user emulation, as it must on machines whose kernel
# has 32-bit support switched off. It lets that path be measured and tested on any machine.
#   emulate-32bit.sh COMMAND [ARGUMENTS...]
# The handler goes into the binfmt_misc instance of a private user namespace (Linux 6.7 and later), so
# nothing outside the command changes. Where the kernel has no such instances, it is registered for the
# whole machine while the command runs (a registered handler is tried before the kernel's own ELF loader)
# and removed afterwards; `echo -1 > /proc/sys/fs/binfmt_misc/qemu-i386` removes it by hand.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/qemu-i386-binfmt.sh"
binfmt=/proc/sys/fs/binfmt_misc

if [ "${1:-}" = --inside-namespace ]; then
  shift
  register_qemu_i386 "$binfmt"
  exec "$@"
fi

if [ ! -x /usr/bin/qemu-i386-static ]; then
  echo "emulate-32bit: qemu-user-static is missing; run: EMULATE_32BIT=1 scripts/install-deps.sh" >&2
  exit 1
fi

if unshare --user --map-root-user --mount sh -c "mount -t binfmt_misc binfmt_misc $binfmt" 2>/dev/null; then
  exec unshare --user --map-root-user --mount --fork "$here/emulate-32bit.sh" --inside-namespace "$@"
fi

if [ -e "$binfmt/qemu-i386" ]; then
  exec "$@"
fi
register_qemu_i386 "$binfmt"
trap 'echo -1 >"$binfmt/qemu-i386"' EXIT
"$@"
