#!/usr/bin/env bash
# Draws the map for a few stations with the test build's draw_map, checks it
# is well-formed XML, renders it with rsvg-convert and headless Chromium, and
# checks in both pictures that the station and some countries' dots are at
# the pixels their headings and distances predict.
#   check-map-rendering.sh [BUILD_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
bash "$top/scripts/install-packages.sh" chromium librsvg2-bin libxml2-utils \
  python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# At 96 pixels per inch a dot is 5 pixels across: its middle pixel is clear
# of the smoothed edge, and pure-Python PNG reading stays quick.
zoom=1
while read -r name latitude west; do
  svg="$work/$name.svg"
  "$build/draw_map" "$top/testdata/RORIRO.PRE" "$latitude" "$west" "$svg" \
    2027-10-30 2>/dev/null
  xmllint --noout "$svg"
  rsvg-convert --zoom "$zoom" -o "$work/$name-rsvg.png" "$svg"
  # 204 by 270 mm is 771 by 1021 CSS pixels. Chromium runs as root in CI,
  # hence --no-sandbox; its own folder keeps it off the user's profile.
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --user-data-dir="$work/chromium" --force-device-scale-factor="$zoom" \
    --window-size=771,1021 --screenshot="$work/$name-chromium.png" \
    "file://$svg" >/dev/null 2>&1
  python3 "$top/tests/check_map_pixels.py" "$svg" "$latitude" "$west" "$zoom" \
    "$work/$name-rsvg.png" "$work/$name-chromium.png"
done <<'STATIONS'
hawaii 21.3 157.9
w1aw 41.714 72.727
north-pole 90 0
date-line 52.0 179.5
STATIONS
