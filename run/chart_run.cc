#include "run/chart_run.h"

#include "chart/chart_countries.h"
#include "chart/chart_files.h"
#include "chart/chart_map.h"
#include "chart/chart_sheet.h"
#include "run/messages.h"

namespace {

std::vector<MapPlace> map_places(const std::vector<ChartCountry>& countries) {
  std::vector<MapPlace> places;
  for (const ChartCountry& country : countries) {
    if (!country.position_read) continue;
    std::string label = country.prefixes.empty() ? country.name
                                                 : country.prefixes.front();
    places.push_back({label, country.latitude, country.longitude_west});
  }
  return places;
}

}  // namespace

int write_chart(const PrefixTable& table, float latitude, float longitude,
                const Console& console) {
  std::vector<ChartCountry> countries = chart_countries(table);
  MapStation station{latitude, longitude, chart_title(latitude, longitude)};
  std::vector<ChartFile> files{
      {"HEADINGS.TXT", chart_sheet(countries, latitude, longitude)},
      {"HEADINGS.SVG", draw_chart_map(station, map_places(countries))}};
  std::string failed;
  FileError error;
  switch (write_chart_files(files, &failed, &error)) {
    case ChartWriteResult::kWritten:
      write(console.out, kChartWritten);
      return 0;
    case ChartWriteResult::kNotWritten:
      write_error(console,
                  format_message(kChartNotWritten, {failed, error.reason}));
      return kStatusFailed;
    case ChartWriteResult::kNotReplaced:
      write_error(console, format_message(kNotReplaced, {failed, error.reason}));
      return kStatusFailed;
  }
  return kStatusFailed;
}
