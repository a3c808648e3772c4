#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and does nothing when all of it is there.
# The i386 Mesa and X packages give Wine's Direct3D 9 a software OpenGL device under Xvfb; the preview
# captions its cells in DejaVu Sans.
#
# Wine runs a 64-bit prefix (wine64) that runs the 32-bit test programs (wine32). Where the kernel runs no
# 32-bit x86 programs, those run through qemu's i386 user emulation: qemu-user-static and a binfmt_misc
# handler that sends i386 programs to it, while Wine's own 64-bit processes run natively.
# EMULATE_32BIT=1 installs qemu on any machine, for scripts/emulate-32bit.sh.
set -euo pipefail

here=$(dirname "$0")
emulation_packages=(qemu-user-static)
packages=(
  cmake ninja-build make clang-format g++ zip
  g++-mingw-w64-i686 googletest
  wine wine64 wine32:i386
  xvfb xauth fonts-dejavu-core
  libgl1-mesa-dri:i386 libglx-mesa0:i386 libgl1:i386
)
[ -n "${EMULATE_32BIT:-}" ] && packages+=("${emulation_packages[@]}")

install_missing() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing ${missing[*]}; run as root (or install them) and try again" >&2
    exit 1
  fi
  echo "install-deps: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# A 96-byte static i386 program that exits with status 42 (mov ebx, 42; mov eax, 1; int 0x80): it runs
# where the kernel runs 32-bit programs, natively or through a handler registered already. Needing no
# i386 package, it is asked before any is installed, as some run i386 code when they install.
runs_32bit_programs() {
  local program status=0
  program=$(mktemp)
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08'\
'\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00'\
'\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'\
'\xbb\x2a\x00\x00\x00\xb8\x01\x00\x00\x00\xcd\x80' >"$program"
  chmod +x "$program"
  "$program" 2>/dev/null || status=$?
  rm -f "$program"
  [ $status -eq 42 ]
}

# Registrations are lost at reboot, so this is checked on every run.
binfmt=/proc/sys/fs/binfmt_misc
if ! runs_32bit_programs; then
  install_missing "${emulation_packages[@]}"
  . "$here/qemu-i386-binfmt.sh"
  register_qemu_i386 "$binfmt"
  if ! runs_32bit_programs; then
    echo "install-deps: this kernel runs no 32-bit programs, not even through qemu-i386-static" >&2
    exit 1
  fi
fi
if [ -e "$binfmt/qemu-i386" ]; then
  echo "install-deps: 32-bit programs run through qemu's i386 emulation here; Wine steps take minutes each"
fi

install_missing "${packages[@]}"
