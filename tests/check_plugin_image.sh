#!/usr/bin/env bash
# Checks that a plug-in DLL is what a player's game can load: a 32-bit DLL that prefers the given base,
# keeps its relocation records, exports no names, and imports only the DLLs given (system DLLs that every
# Windows has); and that its version resource names the file and the version.
#   check_plugin_image.sh DLL BASE VERSION ALLOWED_IMPORT...
set -euo pipefail

dll=$1
base=$2
version=$3
shift 3
allowed=" $* "
failed=0
fail() {
  echo "$dll: $*" >&2
  failed=1
}

headers=$(i686-w64-mingw32-objdump -p "$dll")
sections=$(i686-w64-mingw32-objdump -h "$dll")

# IMAGE_FILE_DLL in the file header's characteristics.
image_file_dll=0x2000
characteristics=$(sed -n 's/^Characteristics[[:space:]]\+\(0x[0-9a-fA-F]\+\)$/\1/p' <<<"$headers")

grep -q "file format pei-i386" <<<"$headers" || fail "not a 32-bit Windows image"
if [ -z "$characteristics" ] || ! (( characteristics & image_file_dll )); then fail "not a DLL"; fi
grep -Eqi "^ImageBase[[:space:]]+0*${base#0x}$" <<<"$headers" || fail "preferred base is not $base"
grep -Eq "^ +[0-9]+ \.reloc " <<<"$sections" || fail "has no .reloc section: it could not load at another base"
exported=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | sed '1d;/^$/d')
[ -z "$exported" ] || fail "exports names: $exported"

# The version resource's strings are UTF-16: each value follows its name.
resource_strings=$(i686-w64-mingw32-strings -el "$dll")
value_of() { grep -A1 -x "$1" <<<"$resource_strings" | sed -n 2p; }
file_name=$(basename "$dll")
[ "$(value_of OriginalFilename)" = "$file_name" ] || fail "its version resource does not name it $file_name"
[ "$(value_of FileVersion)" = "$version" ] || fail "its version resource does not give version $version"
[ "$(value_of ProductVersion)" = "$version" ] || fail "its version resource does not give product version $version"
[ -n "$(value_of FileDescription)" ] || fail "its version resource has no description"
[ -n "$(value_of ProductName)" ] || fail "its version resource has no product name"

while read -r import; do
  [[ "$allowed" == *" $import "* ]] || fail "imports $import, which a player's machine may not have"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")

[ $failed -eq 0 ] && echo "$dll: 32-bit DLL $version, base $base, relocatable, no exports, imports only:${allowed% }"
exit $failed
