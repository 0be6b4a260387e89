#!/usr/bin/env bash
# Times the whole program against a plain copy of the same country file, on a
# 1,000,000-line file with a 10,000-entry location file, on 400-line files
# and on the real CQWW.CTY with the full location file made from cty.dat,
# and reports the ratio and the peak memory. Then times the chart
# (--chart) for the real location file, and runs the line-loop
# micro-benchmark. Asserts nothing about time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-packages.sh" cmake g++ make libbenchmark-dev \
  hyperfine time
cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF -DRORIRO_BENCH=ON >/dev/null
cmake --build "$top/build-bench" -j2 >/dev/null
roriro="$top/build-bench/roriro"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '49 123\n' > answers.txt

# Times the copy and the run of ./source.CTY with ./RORIRO.PRE: medians over
# many runs (a busy machine gives long outliers), their ratio, and the run's
# peak resident memory.
compare_with_copy() {
  local label=$1
  hyperfine --style none --warmup 5 --runs "$2" --export-csv times.csv \
    --prepare 'rm -f copy.CTY; sync' \
    --command-name cp 'cp source.CTY copy.CTY' \
    --prepare 'rm -f CQWW.OLD; cp source.CTY CQWW.CTY; sync' \
    --command-name roriro "$roriro CQWW < answers.txt > /dev/null" \
    --prepare 'rm -f copy.CTY; sync' \
    --command-name 'cp+sync' 'cp source.CTY copy.CTY && sync copy.CTY' \
    >/dev/null
  rm -f CQWW.OLD; cp source.CTY CQWW.CTY
  /usr/bin/time -v "$roriro" CQWW < answers.txt > /dev/null 2> memory.txt
  local peak
  peak=$(awk -F': ' '/Maximum resident/ {print $2}' memory.txt)
  awk -F, -v label="$label" -v peak="$peak" '
    NR == 2 { copy = $4 }
    NR == 3 { run = $4 }
    NR == 4 { synced = $4 }
    END {
      printf "%s: cp %.1f ms, roriro %.1f ms (medians), ratio %.2f, peak memory %d KB\n",
        label, copy * 1000, run * 1000, run / copy, peak
      # roriro syncs the new file before it takes the country file name; a
      # copy that does the same is the like-for-like yardstick.
      printf "%s: cp then sync %.1f ms, ratio %.2f\n", label, synced * 1000,
        run / synced
    }' times.csv
}

"$top/build-bench/make_bench_files" . 1000000 10000
mv CQWW.CTY source.CTY
compare_with_copy "1,000,000 lines, 10,000 entries" 30

"$top/build-bench/make_bench_files" . 400 10000
mv CQWW.CTY source.CTY
compare_with_copy "400 lines, 10,000 entries" 100

# The real location file (746 entries) and the first 400 lines of a real
# country file.
cp "$top/testdata/RORIRO.PRE" RORIRO.PRE
head -n 400 "$top/testdata/CQWW.CTY" > source.CTY
compare_with_copy "400 real lines, 746 entries" 100

# The whole real country file with the full location file the build made
# from cty.dat.
cp "$top/build-bench/location_file/RORIRO.PRE" RORIRO.PRE
cp "$top/testdata/CQWW.CTY" source.CTY
compare_with_copy "real CQWW.CTY, full location file" 100

# The chart for the real location file: the sheet and the map written and
# synced, against a copy of the same two files as the yardstick.
cp "$top/testdata/RORIRO.PRE" RORIRO.PRE
rm -f CQWW.CTY CQWW.OLD
"$roriro" --chart < answers.txt > /dev/null
cp HEADINGS.TXT sheet.copy
cp HEADINGS.SVG map.copy
hyperfine --style none --warmup 5 --runs 100 --export-csv chart.csv \
  --command-name 'cp+sync' \
  'cp sheet.copy a.TXT && cp map.copy a.SVG && sync a.TXT a.SVG' \
  --command-name chart "$roriro --chart < answers.txt > /dev/null" \
  >/dev/null
awk -F, '
  NR == 2 { copy = $4 }
  NR == 3 { run = $4 }
  END {
    printf "chart, 749 real entries: roriro --chart %.1f ms, cp+sync of both files %.1f ms (medians)\n",
      run * 1000, copy * 1000
  }' chart.csv

"$top/build-bench/line_loop_bench"
