// Writes a location file and a country file of any size for timing runs:
//   make_bench_files <folder> <country lines> <location entries>
// Country lines cycle through the entries; every fourth line is a
// continuation and one line in 200 names a prefix the table lacks.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string prefix_for(long entry) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "P%05ld", entry);
  return prefix;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> <country lines> <entries>\n",
                 argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  long lines = std::atol(argv[2]);
  long entries = std::atol(argv[3]);

  std::FILE* locations = std::fopen((folder + "/RORIRO.PRE").c_str(), "wb");
  std::fprintf(locations, "! generated for timing runs\r\n");
  for (long i = 0; i < entries; ++i) {
    std::string name = "Place " + std::to_string(i) + " (xxx):";
    std::fprintf(locations, "%-26s  01 %-7s%-8.2f%.2f\r\n", name.c_str(),
                 prefix_for(i).c_str(), (i % 1700) / 10.0 - 85,
                 (i % 3500) / 10.0 - 175);
  }
  std::fclose(locations);

  std::FILE* countries = std::fopen((folder + "/CQWW.CTY").c_str(), "wb");
  for (long i = 0; i < lines; ++i) {
    if (i % 4 == 3) {
      std::fprintf(countries,
                   "&                              %s/A,%s/B,%s/C,%s/D\r\n",
                   prefix_for(i % entries).c_str(),
                   prefix_for(i % entries).c_str(),
                   prefix_for(i % entries).c_str(),
                   prefix_for(i % entries).c_str());
      continue;
    }
    std::string name = "Country " + std::to_string(i % entries) + ":";
    std::string prefix = i % 200 == 0 ? "Q" + std::to_string(i % 1000)
                                      : prefix_for(i % entries);
    std::fprintf(countries, "%-26sAS25 %-7s27   35.00  -139.00  -9.0\r\n",
                 name.c_str(), prefix.c_str());
  }
  std::fclose(countries);
  return 0;
}
