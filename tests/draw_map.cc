// Draws HEADINGS.SVG's map for a location file and a station, as --chart
// does but without the dialogue:
//   draw_map LOCATION_FILE LATITUDE LONGITUDE_WEST OUTPUT [DATE [TITLE]]
// DATE is "YYYY-MM-DD", today's in UTC when left out. Only for tests and
// the README's picture.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "chart/chart_countries.h"
#include "chart/chart_date.h"
#include "chart/chart_map.h"
#include "chart/chart_sheet.h"
#include "country_data/prefix_table.h"
#include "heading/decimal_number.h"
#include "run/chart_run.h"

int main(int argc, char** argv) {
  if (argc < 5 || argc > 7) {
    std::cerr << "usage: draw_map LOCATION_FILE LATITUDE LONGITUDE_WEST "
                 "OUTPUT [DATE [TITLE]]\n";
    return 2;
  }
  roriro::PrefixTable table;
  roriro::FileError error;
  if (roriro::load_prefix_table(argv[1], &table, &error) !=
      roriro::LoadResult::kLoaded) {
    std::cerr << "draw_map: cannot read " << argv[1] << "\n";
    return 1;
  }
  roriro::MapStation station;
  station.position = {roriro::read_coordinate_text(argv[2]),
                      roriro::read_coordinate_text(argv[3])};
  station.made_from = table.made_from;
  roriro::ChartDate date = roriro::today_in_utc();
  if (argc >= 6 && !roriro::read_chart_date(argv[5], &date)) {
    std::cerr << "draw_map: not a date: " << argv[5] << "\n";
    return 2;
  }
  station.title = argc == 7 ? argv[6] : roriro::chart_title(station.position);
  std::vector<roriro::MapPlace> places =
      roriro::map_places(roriro::chart_countries(table));
  auto started = std::chrono::steady_clock::now();
  std::string svg =
      roriro::draw_chart_map(station, places, roriro::chart_date_text(date));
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
