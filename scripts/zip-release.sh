#!/usr/bin/env bash
# Packs a release folder into the zip a player downloads, the same bytes from the same files whoever packs
# them, wherever and whenever: the entries in one order (their paths sorted as bytes), plain files only
# (no folder entries), each readable by all and writable by its owner, with no owner, access or change
# time (zip -X), and all dated at the release's source time in UTC. That time is SOURCE_DATE_EPOCH where
# set, else the time of the commit the source tree is checked out at, else (a tree unpacked from an
# archive, which dates its files at the commit's time) the last change of the tree's CMakeLists.txt.
#   zip-release.sh FOLDER ZIP
set -euo pipefail

folder=$1
zip=$(realpath -m "$2")
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  date=$SOURCE_DATE_EPOCH
# A checkout owned by another user than the packer's is still the commit's (git refuses it otherwise).
elif ! date=$(git -c safe.directory="$source_dir" -C "$source_dir" log -1 --format=%ct 2>/dev/null) ||
  [ -z "$date" ]; then
  date=$(stat -c %Y "$source_dir/CMakeLists.txt")
fi

# A copy of the files, so their modes and times can be set without touching the folder's.
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
entries=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
while IFS= read -r entry; do
  mkdir -p "$staging/$(dirname "$entry")"
  cp "$folder/$entry" "$staging/$entry"
  chmod 644 "$staging/$entry"
  touch -d "@$date" "$staging/$entry"
done <<<"$entries"
rm -f "$zip"
# A zip entry's time is the local time of the packing machine's zone.
(cd "$staging" && TZ=UTC0 zip -q -X -D -9 "$zip" -@ <<<"$entries")
