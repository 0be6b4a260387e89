#!/usr/bin/env bash
# Builds roriro and runs every test: the test suite in a plain build, the
# map's rendering checks, the suite again under AddressSanitizer and UBSan,
# each fuzz target for a bounded time, the end-to-end tests against the
# Windows build under Wine, and the packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make libgtest-dev libgmock-dev \
  hamradio-files libhamlib-utils
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "== test suite"
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j2
ctest --test-dir "$top/build" --output-on-failure --no-tests=error -j2 | tee -a "$log"

echo "== the map as rsvg-convert and Chromium draw it"
bash "$top/scripts/check-map-rendering.sh" "$top/build"

echo "== test suite under AddressSanitizer and UBSan"
cmake -S "$top" -B "$top/build-sanitize" -DRORIRO_SANITIZE=ON >/dev/null
cmake --build "$top/build-sanitize" -j2
ctest --test-dir "$top/build-sanitize" --output-on-failure --no-tests=error -j2 | tee -a "$log"

echo "== fuzzing"
bash "$top/scripts/run-fuzz.sh"

echo "== end-to-end tests against the Windows build under Wine"
bash "$top/scripts/run-windows-tests.sh" | tee -a "$log"

echo "== install tree, Debian package and Windows zip"
bash "$top/scripts/check-packages.sh" "$top/build-windows"

# Any failure has stopped the script by now; count what passed.
passed=$(awk '/tests passed, 0 tests failed out of/ {n += $NF}
              /^\[  PASSED  \]/ {n += $4} END {print n + 0}' "$log")
echo "roriro: $passed passed, 0 failed"
