// The cost of the line loop alone, without the disk: rewriting one
// country-file line in place.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "country_data/country_line.h"

namespace roriro {

namespace {

// Loads a location file of the given size, as the run does.
PrefixTable make_table(int entries) {
  std::string name = "/tmp/line_loop_bench_" + std::to_string(getpid());
  std::FILE* file = std::fopen(name.c_str(), "wb");
  for (int i = 0; i < entries; ++i) {
    std::fprintf(file, "%-26s  01 P%05d  %-8.2f%.2f\r\n", "Place (xxx):", i,
                 (i % 1700) / 10.0 - 85, (i % 3500) / 10.0 - 175);
  }
  std::fclose(file);
  PrefixTable table;
  FileError error;
  load_prefix_table(name, &table, &error);
  std::remove(name.c_str());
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
  RewriteSettings settings{&table, 31, false, {49.0f, 123.0f}};
  std::vector<EntryHeading> headings(entry_count(table));
  std::string prefix_field;
  std::size_t next = 0;
  for (auto _ : state) {
    // A line edited once is edited again the same way: its heading is
    // rewritten in place.
    LineNote note = rewrite_country_line(lines[next], settings, &headings,
                                           &prefix_field);
    benchmark::DoNotOptimize(note);
    benchmark::DoNotOptimize(lines[next].data());
    next = (next + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RewriteCountryLine)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace

}  // namespace roriro

BENCHMARK_MAIN();
