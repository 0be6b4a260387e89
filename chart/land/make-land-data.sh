#!/usr/bin/env bash
# Remakes land-110m.txt beside this script from the npm package world-atlas
# (Natural Earth's land at 1:110m as TopoJSON). Needs npm and node; the build
# itself never runs this, it embeds the committed land-110m.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version=${1:-2.0.2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "world-atlas@$version" >/dev/null &&
  tar xzf "world-atlas-$version.tgz")
node "$here/make_land_data.js" "$work/package/land-110m.json" \
  "$here/land-110m.txt" "$version"
echo "land-110m.txt: $(grep -vc '^#' "$here/land-110m.txt") rings"
