#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UBSan
# and runs each for RORIRO_FUZZ_SECONDS (default 60) from the seed corpora.
# Fails on any crash, hang, leak or undefined behaviour.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${RORIRO_FUZZ_SECONDS:-60}
bash "$top/scripts/install-packages.sh" cmake make clang libclang-rt-14-dev
CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DBUILD_TESTING=OFF \
  -DRORIRO_FUZZ=ON -DRORIRO_SANITIZE=ON >/dev/null
cmake --build "$top/build-fuzz" -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in location_file rewrite answer cty_dat; do
  # New inputs go to the scratch corpus, so the repository stays clean.
  mkdir -p "$work/$target"
  (cd "$work" && "$top/build-fuzz/${target}_fuzz" -max_total_time="$seconds" \
     -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
     "$work/$target" "$top/fuzz/corpus/$target" >"$work/$target.log" 2>&1) || {
    tail -40 "$work/$target.log"
    echo "fuzz target $target failed"
    exit 1
  }
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$')
  echo "fuzz target $target: $runs executions in $seconds s, no findings"
done
