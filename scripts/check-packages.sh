#!/usr/bin/env bash
# Builds the install tree, the Debian package and (with a Windows build
# folder given) the Windows .zip, and checks that each holds the program and
# its documentation and that the installed program runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make dpkg man-db
build="$top/build-package"
# The version as project() in CMakeLists.txt gives it.
version=$(sed -n 's/^project(roriro VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/roriro share/man/man1/roriro.1 share/doc/roriro/README.md; do
  [ -f "$work/prefix/$file" ] || { echo "install lacks $file"; exit 1; }
done
[ "$("$work/prefix/bin/roriro" --version)" = "roriro $version" ]
man -l "$work/prefix/share/man/man1/roriro.1" 2>&1 | grep -q 'grid locator'
man -l "$work/prefix/share/man/man1/roriro.1" 2>&1 | grep -q "roriro $version"
echo "cmake --install: program, man page and README in place"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/roriro_*_amd64.deb)
dpkg-deb -x "$deb" "$work/deb"
[ -x "$work/deb/usr/bin/roriro" ] && [ -f "$work/deb/usr/share/man/man1/roriro.1" ]
[ "$("$work/deb/usr/bin/roriro" --version)" = "roriro $version" ]
echo "Debian package: $(basename "$deb") holds the program and its man page"

if [ $# -gt 0 ]; then
  windows_build=$(cd "$1" && pwd)
  (cd "$windows_build" && cpack -G ZIP >/dev/null)
  zip=$(ls "$windows_build"/roriro-*-win64.zip)
  listing=$(cd "$work" && cmake -E tar tf "$zip")
  grep -q '/RORIRO.EXE$' <<<"$listing" && grep -q '/README.md$' <<<"$listing"
  echo "Windows zip: $(basename "$zip") holds RORIRO.EXE and README.md"
fi
