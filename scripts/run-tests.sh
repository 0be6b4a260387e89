#!/usr/bin/env bash
# Builds roriro and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make libgtest-dev libgmock-dev
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j2
ctest --test-dir "$top/build" --output-on-failure -j2
