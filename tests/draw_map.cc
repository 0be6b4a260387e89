// Draws HEADINGS.SVG's map for a location file and a station, with one dot
// per first entry of each name and position, labelled with its prefix field:
//   draw_map LOCATION_FILE LATITUDE LONGITUDE_WEST OUTPUT [TITLE]
// Only for tests and the README's picture.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_map.h"
#include "country_data/prefix_table.h"
#include "heading/decimal_number.h"

namespace {

std::string_view field(std::string_view text, std::size_t offset,
                       std::size_t width) {
  if (offset >= text.size()) return {};
  return text.substr(offset, width);
}

std::string trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::cerr << "usage: draw_map LOCATION_FILE LATITUDE LONGITUDE_WEST "
                 "OUTPUT [TITLE]\n";
    return 2;
  }
  PrefixTable table;
  FileError error;
  if (load_prefix_table(argv[1], &table, &error) != LoadResult::kLoaded) {
    std::cerr << "draw_map: cannot read " << argv[1] << "\n";
    return 1;
  }
  MapStation station;
  station.latitude = read_coordinate_text(argv[2]);
  station.longitude_west = read_coordinate_text(argv[3]);
  station.title =
      argc == 6 ? argv[5]
                : std::string("Beam headings from ") + argv[2] + " " + argv[3];
  std::vector<MapPlace> places;
  std::set<std::string> seen;
  for (std::size_t entry = 0; entry < entry_count(table); ++entry) {
    std::string_view text = entry_text(table, entry);
    if (text.size() <= kEntryLatitudeOffset) continue;
    std::string key = std::string(field(text, 0, kNameFieldWidth)) + "|" +
                      trimmed(field(text, kEntryLatitudeOffset, 100));
    if (!seen.insert(key).second) continue;
    places.push_back(MapPlace{
        trimmed(field(text, kEntryPrefixOffset, kPrefixFieldWidth)),
        read_coordinate_text(field(text, kEntryLatitudeOffset, 8)),
        read_coordinate_text(field(text, kEntryLongitudeOffset, 100))});
  }
  auto started = std::chrono::steady_clock::now();
  std::string svg = draw_chart_map(station, places);
  auto took = std::chrono::steady_clock::now() - started;
  std::ofstream out(argv[4], std::ios::binary);
  out << svg;
  out.close();
  if (!out) {
    std::cerr << "draw_map: cannot write " << argv[4] << "\n";
    return 1;
  }
  std::cerr
      << places.size() << " places, " << svg.size() << " bytes, drawn in "
      << std::chrono::duration_cast<std::chrono::microseconds>(took).count()
      << " us\n";
  return 0;
}
