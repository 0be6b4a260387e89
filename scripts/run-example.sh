#!/usr/bin/env bash
# Builds roriro and runs it on the bundled example in a scratch folder, as a
# station at 49.0 N, 123.0 W, then shows what it wrote.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make
cmake -S "$top" -B "$top/build-example" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$top/build-example" -j2 >/dev/null
scratch=$(mktemp -d)
cp "$top/examples/RORIRO.PRE" "$top/examples/CQWW.CTY" "$scratch"
cd "$scratch"
printf '49.0\n123.0\n' | "$top/build-example/roriro" CQWW
echo "--- $scratch/CQWW.CTY:"
cat CQWW.CTY
