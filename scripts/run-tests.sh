#!/usr/bin/env bash
# Builds roriro and runs every test: the test suite in a plain build and again
# under AddressSanitizer and UBSan, each fuzz target for a bounded time, the
# end-to-end tests against the Windows build under Wine, and the packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make libgtest-dev libgmock-dev

echo "== test suite"
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j2
ctest --test-dir "$top/build" --output-on-failure -j2

echo "== test suite under AddressSanitizer and UBSan"
cmake -S "$top" -B "$top/build-sanitize" -DRORIRO_SANITIZE=ON >/dev/null
cmake --build "$top/build-sanitize" -j2
ctest --test-dir "$top/build-sanitize" --output-on-failure -j2

echo "== fuzzing"
bash "$top/scripts/run-fuzz.sh"

echo "== end-to-end tests against the Windows build under Wine"
bash "$top/scripts/run-windows-tests.sh"

echo "== install tree, Debian package and Windows zip"
bash "$top/scripts/check-packages.sh" "$top/build-windows"
