// Rewrites arbitrary country-file lines against an arbitrary location file
// and station. Input: 8 bytes of settings, then location lines, a NUL, then
// country lines. Checks what every rewrite must keep: a line written
// unchanged whenever a note is given, and nothing but the name field ever
// changed.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "country_data/country_line.h"

namespace roriro {

namespace {

std::string_view next_line(std::string_view* rest) {
  std::size_t end = rest->find('\n');
  std::size_t length = end == std::string_view::npos ? rest->size() : end + 1;
  std::string_view line = rest->substr(0, length);
  rest->remove_prefix(length);
  return line;
}

}  // namespace

}  // namespace roriro

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 8) return 0;
  std::int16_t latitude_tenths;
  std::int16_t longitude_tenths;
  std::memcpy(&latitude_tenths, data, 2);
  std::memcpy(&longitude_tenths, data + 2, 2);
  roriro::RewriteSettings settings;
  settings.station.latitude = static_cast<float>(latitude_tenths % 901) / 10.0f;
  settings.station.longitude_west =
      static_cast<float>(longitude_tenths % 1801) / 10.0f;
  settings.prefix_offset = data[4] & 1 ? 36 : 31;
  settings.old_program = data[5] & 1;

  std::string_view input(reinterpret_cast<const char*>(data + 8), size - 8);
  std::size_t split = input.find('\0');
  std::string_view locations = input.substr(0, split);
  std::string_view countries = split == std::string_view::npos
                                   ? std::string_view()
                                   : input.substr(split + 1);

  // The location lines are loaded as the run loads its location file.
  static const std::string name =
      "/tmp/roriro_rewrite_fuzz_" + std::to_string(getpid()) + ".pre";
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(locations.data(), 1, locations.size(), file);
  std::fclose(file);
  roriro::PrefixTable table;
  roriro::FileError error;
  if (load_prefix_table(name, &table, &error) != roriro::LoadResult::kLoaded) {
    std::abort();
  }
  settings.table = &table;
  std::vector<roriro::EntryHeading> headings(entry_count(table));

  std::string written;
  std::string prefix_field;
  while (!countries.empty()) {
    std::string_view line = roriro::next_line(&countries);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    written.assign(line);
    roriro::LineNote note =
        rewrite_country_line(written, settings, &headings, &prefix_field);
    std::size_t width = line.size() < 26 ? line.size() : 26;
    if (written.size() != line.size()) std::abort();
    if (std::string_view(written).substr(width) != line.substr(width)) {
      std::abort();
    }
    if (note != roriro::LineNote::kNone && written != line) std::abort();
    if (note != roriro::LineNote::kNone && prefix_field.size() != 7)
      std::abort();
  }
  return 0;
}
