#!/usr/bin/env bash
# Lays the release out like the game folder and packs it into the zip a player downloads, with the DLLs'
# SHA-256 sums in the zip (SHA256SUMS) and those of the DLLs and the zip beside it, so that a download can
# be checked against a build of the same commit (`sha256sum -c SHA256SUMS`).
#   pack-release.sh BUILD DIST
set -euo pipefail

build=$1
dist=$2
zip=$(cat "$build/release_name").zip
here=$(dirname "$0")

rm -rf "$dist"
cmake --install "$build" --prefix "$dist" >/dev/null
(cd "$dist" && sha256sum shadow_resolution.dll surface_shader.dll >SHA256SUMS)
packed=$(mktemp -d)
"$here/zip-release.sh" "$dist" "$packed/$zip"
mv "$packed/$zip" "$dist/$zip"
rmdir "$packed"
(cd "$dist" && sha256sum "$zip" >>SHA256SUMS)
