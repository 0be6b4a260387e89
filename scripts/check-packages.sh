#!/usr/bin/env bash
# Builds the install tree, the Debian package and (with a Windows build
# folder given) the Windows .zip, and checks that each holds the program and
# its documentation and that the installed program runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make dpkg dpkg-dev man-db \
  gzip lintian
build="$top/build-package"
# The version as project() in CMakeLists.txt gives it.
version=$(sed -n 's/^project(roriro VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
# Debian's policy wants its programs linked to the shared libraries.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DRORIRO_STATIC=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/roriro share/man/man1/roriro.1.gz share/doc/roriro/README.md \
    share/doc/roriro/copyright share/doc/roriro/changelog.Debian.gz \
    share/doc/roriro/docs/headings-map.png share/roriro/RORIRO.PRE; do
  [ -f "$work/prefix/$file" ] || { echo "install lacks $file"; exit 1; }
done
[ "$("$work/prefix/bin/roriro" --version)" = "roriro $version" ]
# Every picture the README shows lies where its relative link points.
readme_pictures() {
  sed -n 's/.*!\[[^]]*\](\([^)]*\)).*/\1/p' "$top/README.md"
}
[ -n "$(readme_pictures)" ]
for picture in $(readme_pictures); do
  [ -f "$work/prefix/share/doc/roriro/$picture" ] || {
    echo "install lacks $picture beside the README"; exit 1; }
done
# The notices of the data built in and installed: cty.dat's for RORIRO.PRE,
# Natural Earth's and world-atlas's for the land on the map.
has_notices() {
  grep -q '^Files: testdata/cty.dat' "$1" && grep -q 'Jim Reisert' "$1" &&
    grep -q '^Files: chart/land/land-110m.txt' "$1" &&
    grep -q 'Natural Earth' "$1" && grep -q 'Copyright 2013-2019 Michael Bostock' "$1"
}
has_notices "$work/prefix/share/doc/roriro/copyright" || {
  echo "copyright lacks the notices of cty.dat or the land data"; exit 1; }
grep -q 'grid locator' <<<"$(man -l "$work/prefix/share/man/man1/roriro.1.gz" 2>&1)"
grep -q "roriro $version" <<<"$(man -l "$work/prefix/share/man/man1/roriro.1.gz" 2>&1)"
grep -q 'make-pre' <<<"$(man -l "$work/prefix/share/man/man1/roriro.1.gz" 2>&1)"
# Run from a folder without RORIRO.PRE, the program finds the installed
# table, says so, and gives every country of the real CQWW.CTY a heading.
prefix=$(cd "$work/prefix" && pwd -P)
table="$prefix/share/roriro/RORIRO.PRE"
mkdir "$work/run"
cp "$top/testdata/CQWW.CTY" "$work/run"
(cd "$work/run" && printf '49 123\n' | "$prefix/bin/roriro" CQWW) >"$work/run.out"
expected_start=$(printf '\nNo RORIRO.PRE in this folder: using %s\n\n\nENTER' "$table")
[ "$(head -c ${#expected_start} "$work/run.out")" = "$expected_start" ] || {
  echo "the installed program did not say it uses $table:"; cat "$work/run.out"; exit 1; }
if grep -q 'does not contain' "$work/run.out"; then
  grep 'does not contain' "$work/run.out"; exit 1
fi
# A RORIRO.PRE in the folder wins over the installed one.
rm "$work/run/CQWW.OLD"
cp "$top/examples/RORIRO.PRE" "$work/run"
(cd "$work/run" && printf '49 123\n' | "$prefix/bin/roriro" CQWW) >"$work/run.out"
[ "$(head -c 10 "$work/run.out")" = "$(printf '\n\nENTER YO')" ] &&
  grep -q 'does not contain' "$work/run.out" || {
  echo "the folder's own RORIRO.PRE was not used:"; cat "$work/run.out"; exit 1; }
# With neither, the two lines that say how to get one, and status 255.
rm "$table" "$work/run/RORIRO.PRE"
status=0
(cd "$work/run" && "$prefix/bin/roriro" CQWW </dev/null) >"$work/run.out" \
  2>"$work/run.err" || status=$?
printf '\nError: File RORIRO.PRE not found.\nMake one with RORIRO --make-pre <cty.dat>, or install the roriro package.\n' \
  | cmp - "$work/run.err" && [ ! -s "$work/run.out" ] && [ "$status" = 255 ] || {
  echo "without any RORIRO.PRE: status $status"; cat "$work/run.err"; exit 1; }
echo "cmake --install: program, man page, README, copyright and full RORIRO.PRE in place; the table used from a folder without one"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/roriro_*_amd64.deb)
dpkg-deb -x "$deb" "$work/deb"
[ -x "$work/deb/usr/bin/roriro" ] && [ -f "$work/deb/usr/share/man/man1/roriro.1.gz" ]
[ -f "$work/deb/usr/share/roriro/RORIRO.PRE" ]
[ -f "$work/deb/usr/share/doc/roriro/docs/headings-map.png" ]
has_notices "$work/deb/usr/share/doc/roriro/copyright"
grep -q 'roriro --chart' <<<"$(dpkg-deb -f "$deb" Description)"
grep -q 'roriro --make-pre' <<<"$(dpkg-deb -f "$deb" Description)"
[ "$("$work/deb/usr/bin/roriro" --version)" = "roriro $version" ]
# The unpacked package's program finds the package's table.
(cd "$work/run" && printf '49 123\n' | "$work/deb/usr/bin/roriro" --chart) >"$work/run.out"
grep -qx "No RORIRO.PRE in this folder: using $(cd "$work/deb" && pwd -P)/usr/share/roriro/RORIRO.PRE" \
  "$work/run.out"
grep -qx 'hamradio-files' <<<"$(dpkg-deb -f "$deb" Recommends)"
echo "Debian package: $(basename "$deb") holds the program, its man page, RORIRO.PRE, the map picture and the notices"
# Any error or warning fails the check; lintian's notes on running as root
# and its informational tags do not.
lintian --fail-on none "$deb" >"$work/lintian.out" 2>&1 || {
  cat "$work/lintian.out"; echo "lintian could not check $(basename "$deb")"; exit 1
}
if grep -q '^[EW]:' "$work/lintian.out"; then
  cat "$work/lintian.out"; echo "lintian objects to $(basename "$deb")"; exit 1
fi
echo "lintian: no errors or warnings"

if [ $# -gt 0 ]; then
  windows_build=$(cd "$1" && pwd)
  (cd "$windows_build" && cpack -G ZIP >/dev/null)
  zip=$(ls "$windows_build"/roriro-*-win64.zip)
  listing=$(cd "$work" && cmake -E tar tf "$zip")
  grep -q '/RORIRO.EXE$' <<<"$listing" && grep -q '/README.md$' <<<"$listing"
  grep -q '/RORIRO.PRE$' <<<"$listing"
  for picture in $(readme_pictures); do
    grep -q "^[^/]*/$picture\$" <<<"$listing" || {
      echo "Windows zip lacks $picture beside README.md"; exit 1; }
  done
  mkdir "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$zip")
  # Made under Wine by RORIRO.EXE, the table has the same bytes as the one
  # the Linux program made from the same cty.dat.
  cmp "$work"/zip/*/RORIRO.PRE "$build/location_file/RORIRO.PRE" || {
    echo "the zip's RORIRO.PRE differs from the Linux build's"; exit 1; }
  has_notices "$work"/zip/*/COPYRIGHT.txt || {
    echo "Windows zip lacks COPYRIGHT.txt with the data's notices"; exit 1; }
  echo "Windows zip: $(basename "$zip") holds RORIRO.EXE, README.md, its map picture, RORIRO.PRE and COPYRIGHT.txt"
fi
