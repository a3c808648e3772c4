#!/usr/bin/env bash
# Checks that the release is the same bytes however it is built: both DLLs built again in a build folder of
# another name (another path in every compiler and linker command, built at another time, under another
# umask and time zone) equal the build's, and the zip packed again from its own files, unpacked, given
# other times and modes, equals the zip packed from the build, SHA256SUMS and all.
#   check_reproducible_release.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build_dir=$2
again=$build_dir/reproduce-check
scratch=$(mktemp -d)
trap 'rm -rf "$again" "$scratch"' EXIT
failed=0

umask 077
export TZ=America/New_York
rm -rf "$again"
# The release preset as the build was configured, only the folder another.
(cd "$source_dir" && cmake --preset release -B "$again" >/dev/null)
cmake --build "$again" --target shadow_resolution surface_shader >/dev/null
for dll in shadow_resolution.dll surface_shader.dll; do
  cmp "$build_dir/bin/$dll" "$again/bin/$dll" || {
    echo "$dll built in $again differs from the one built in $build_dir" >&2
    failed=1
  }
done

"$source_dir/scripts/pack-release.sh" "$build_dir" "$scratch/dist"
zip=$(cat "$build_dir/release_name").zip
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$scratch/dist/$zip")
find "$scratch/unpacked" -type f -exec chmod 600 {} + -exec touch -d '2001-02-03 04:05:06' {} +
touch -d '2030-12-31 23:59:59' "$scratch/unpacked/surface_shader.dll"
chmod 755 "$scratch/unpacked/shadow_resolution.dll"
"$source_dir/scripts/zip-release.sh" "$scratch/unpacked" "$scratch/$zip"
cmp "$scratch/dist/$zip" "$scratch/$zip" || {
  echo "$zip packed again from its own files, with other times and modes, differs" >&2
  failed=1
}
exit $failed
