// The cost of the line loop alone, without the disk: rewriting one
// country-file line in place.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "country_data/country_line.h"

namespace {

PrefixTable make_table(int entries) {
  PrefixTable table;
  for (int i = 0; i < entries; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "%-26s  01 P%05d  %-8.2f%.2f",
                  "Place (xxx):", i, (i % 1700) / 10.0 - 85,
                  (i % 3500) / 10.0 - 175);
    add_prefix_entry(&table, line);
  }
  return table;
}

std::vector<std::string> make_lines(int count, int entries) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    char line[120];
    if (i % 4 == 3) {
      std::snprintf(line, sizeof line, "&                              P%05d/A",
                    i % entries);
    } else {
      std::snprintf(line, sizeof line, "%-26sAS25 P%05d  27   35.00  -139.00",
                    "Country:", i % entries);
    }
    lines.push_back(line);
  }
  return lines;
}

void BM_RewriteCountryLine(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  PrefixTable table = make_table(entries);
  std::vector<std::string> lines = make_lines(4096, entries);
  RewriteSettings settings{&table, 31, false, 49.0f, 123.0f};
  std::string prefix_field;
  std::size_t next = 0;
  for (auto _ : state) {
    // A line edited once is edited again the same way: its heading is
    // rewritten in place.
    LineNote note = rewrite_country_line(lines[next], settings, &prefix_field);
    benchmark::DoNotOptimize(note);
    benchmark::DoNotOptimize(lines[next].data());
    next = (next + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewriteCountryLine)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
