// Draws HEADINGS.SVG's map for a location file and a station, as --chart
// does but without the dialogue:
//   draw_map LOCATION_FILE LATITUDE LONGITUDE_WEST OUTPUT [TITLE]
// Only for tests and the README's picture.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "chart/chart_countries.h"
#include "chart/chart_map.h"
#include "chart/chart_sheet.h"
#include "country_data/prefix_table.h"
#include "heading/decimal_number.h"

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
  station.title = argc == 6 ? argv[5]
                            : chart_title(station.latitude,
                                          station.longitude_west);
  std::vector<MapPlace> places = map_places(chart_countries(table));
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
