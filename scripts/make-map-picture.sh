#!/usr/bin/env bash
# Renders the map for W1AW (Newington CT, 41.7148 N 72.7273 W) with the real
# location file into docs/headings-map.png, the picture in the README.
#   make-map-picture.sh [BUILD_FOLDER]   (a build with the tests: draw_map)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
bash "$top/scripts/install-packages.sh" librsvg2-bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fixed date, so that the picture changes only when the map does.
"$build/draw_map" "$top/testdata/RORIRO.PRE" 41.7148 72.7273 "$work/map.svg" \
  2027-10-30
mkdir -p "$top/docs"
rsvg-convert --width 760 --background-color white -o "$top/docs/headings-map.png" \
  "$work/map.svg"
echo "docs/headings-map.png: $(wc -c <"$top/docs/headings-map.png") bytes"
