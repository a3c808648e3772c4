# shellcheck shell=bash
# Sourced by the scripts that set up qemu's i386 emulation: the binfmt_misc handler that sends every i386
# ELF program (executables and the dynamic loader alike) to qemu-i386-static. The F flag makes the kernel
# open the emulator at registration, so the handler works in every mount namespace and chroot.
qemu_i386_handler=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F'

# Mounts binfmt_misc at DIR unless it is mounted, and registers the handler there unless it is registered.
register_qemu_i386() {
  local dir=$1
  [ -e "$dir/register" ] || mount -t binfmt_misc binfmt_misc "$dir"
  [ -e "$dir/qemu-i386" ] || echo "$qemu_i386_handler" >"$dir/register"
}
