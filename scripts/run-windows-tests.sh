#!/usr/bin/env bash
# Cross-compiles RORIRO.EXE with MinGW-w64 and runs every end-to-end test
# against it under Wine: the same cases and expected bytes as on Linux. A
# test that Wine cannot run skips itself and says why.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make libgtest-dev \
  libgmock-dev g++-mingw-w64-x86-64 wine wine64 libhamlib-utils

# Build folders may be named, so that two checkouts' runs stay apart.
windows_build=${RORIRO_WINDOWS_BUILD:-$top/build-windows}
linux_build=${RORIRO_LINUX_BUILD:-$top/build}

export WINEPREFIX
WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all
# One server for the whole run: a server that quits between two tests can
# drop the next program's connection.
wineserver -p
trap 'wineserver -k || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1

# The tests themselves run on Linux and start the Windows program.
cmake -S "$top" -B "$linux_build" >/dev/null
cmake --build "$linux_build" -j2 --target roriro_end_to_end_tests
# The cross build makes the RORIRO.PRE the zip carries by running RORIRO.EXE
# under Wine; an empty ready-made table clears one an older run left in the
# cache.
cmake -S "$top" -B "$windows_build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DRORIRO_READY_LOCATION_FILE= >/dev/null
cmake --build "$windows_build" -j2

RORIRO_TEST_LAUNCHER=wine \
RORIRO_TEST_BINARY="$windows_build/RORIRO.EXE" \
RORIRO_TEST_FAULTS_BINARY="$windows_build/roriro_faults.exe" \
RORIRO_TEST_HOLDER="$windows_build/hold_file.exe" \
  "$linux_build/roriro_end_to_end_tests" "$@"

# The map must come out byte for byte the same from both builds.
cmake --build "$linux_build" -j2 --target draw_map
map_folder=$(mktemp -d)
for station in "21.3 157.9" "41.714 72.727" "-41.3 -174.8"; do
  read -r latitude west <<<"$station"
  "$linux_build/draw_map" "$top/testdata/RORIRO.PRE" "$latitude" "$west" \
    "$map_folder/linux.svg" 2027-10-30 2>/dev/null
  wine "$windows_build/draw_map.exe" "$top/testdata/RORIRO.PRE" "$latitude" \
    "$west" "$map_folder/windows.svg" 2027-10-30 2>/dev/null
  cmp "$map_folder/linux.svg" "$map_folder/windows.svg"
done
rm -rf "$map_folder"
echo "map: the same bytes from Linux and Windows for 3 stations"
