#!/usr/bin/env bash
# Packs the release into a scratch folder and checks it holds exactly what a player installs, in the
# game folder's layout, with the same files in the zip, the very DLLs the build made, and their SHA-256
# sums: in the zip the DLLs', beside it the DLLs' and the zip's.
#   check_release_bundle.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build_dir=$2
dist=$build_dir/release-check
unpacked=$build_dir/release-check-unpacked
trap 'rm -rf "$dist" "$unpacked"' EXIT
"$source_dir/scripts/pack-release.sh" "$build_dir" "$dist"

player_files='README.txt
SHA256SUMS
extra_resources/orv_shadows.ini
extra_resources/textures/cubemap.dds
extra_resources/textures/nmap.dds
shadow_resolution.dll
surface_shader.dll'

zip=$(cat "$build_dir/release_name").zip
[ -f "$dist/$zip" ] || { echo "the release has no $zip" >&2; exit 1; }
in_folder=$(cd "$dist" && find . -type f ! -name "$zip" | sed 's|^\./||' | LC_ALL=C sort)
in_zip=$(cd "$dist" && cmake -E tar tf "$zip" | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)
failed=0
if [ "$in_folder" != "$player_files" ]; then
  echo "the release folder holds:"$'\n'"$in_folder"$'\n'"expected:"$'\n'"$player_files" >&2
  failed=1
fi
if [ "$in_zip" != "$player_files" ]; then
  echo "the zip holds:"$'\n'"$in_zip"$'\n'"expected:"$'\n'"$player_files" >&2
  failed=1
fi
# The DLLs the player gets are the ones the image tests check.
for dll in shadow_resolution.dll surface_shader.dll; do
  cmp -s "$dist/$dll" "$build_dir/bin/$dll" || {
    echo "the release's $dll differs from the build's" >&2
    failed=1
  }
done
# Each sums file names exactly its files, and each sum is the file's.
rm -rf "$unpacked"
mkdir "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$dist/$zip")
check_sums() {
  local folder=$1 expected=$2 listed
  listed=$(sed 's/^[0-9a-f]\{64\}  //' "$folder/SHA256SUMS")
  if [ "$listed" != "$expected" ]; then
    echo "$3's SHA256SUMS lists:"$'\n'"$listed"$'\n'"expected:"$'\n'"$expected" >&2
    failed=1
  fi
  (cd "$folder" && sha256sum --quiet --strict -c SHA256SUMS) || {
    echo "$3's SHA256SUMS does not match its files" >&2
    failed=1
  }
}
check_sums "$unpacked" $'shadow_resolution.dll\nsurface_shader.dll' "the zip"
check_sums "$dist" $'shadow_resolution.dll\nsurface_shader.dll\n'"$zip" "the release folder"
exit $failed
