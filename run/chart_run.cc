#include "run/chart_run.h"

#include <chrono>
#include <cstdio>

#include "chart/chart_countries.h"
#include "chart/chart_files.h"
#include "chart/chart_map.h"
#include "chart/chart_sheet.h"
#include "heading/decimal_number.h"
#include "platform/platform.h"
#include "run/messages.h"

std::string today_in_utc() {
  std::chrono::year_month_day today{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  char text[16];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02u", static_cast<int>(today.year()),
      static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
  return text;
}

int write_chart(const PrefixTable& table, float typed_latitude,
                float typed_longitude, const Console& console) {
  // The chart's figures are exact: they start from the numbers typed, so
  // that a station typed on a country's reference point has no heading to
  // it.
  double latitude = as_typed(typed_latitude);
  double longitude = as_typed(typed_longitude);
  std::vector<ChartCountry> countries = chart_countries(table);
  MapStation station{latitude, longitude, chart_title(latitude, longitude),
                     table.made_from};
  std::vector<ChartFile> files{
      {"HEADINGS.TXT", chart_sheet(countries, latitude, longitude)},
      {"HEADINGS.SVG",
       draw_chart_map(station, map_places(countries), today_in_utc())}};
  std::string failed;
  FileError error;
  // An interruption from here on removes the unfinished files first.
  catch_interruptions();
  switch (write_chart_files(files, &failed, &error)) {
    case ChartWriteResult::kWritten:
      write(console.out, kChartWritten);
      return 0;
    case ChartWriteResult::kNotWritten:
      write_error(console,
                  format_message(kChartNotWritten, {failed, error.reason}));
      return kStatusFailed;
    case ChartWriteResult::kNotReplaced:
      write_error(console,
                  format_message(kNotReplaced, {failed, error.reason}));
      return kStatusFailed;
    case ChartWriteResult::kInterrupted:
      write_error(console, kInterrupted);
      return kStatusFailed;
  }
  return kStatusFailed;
}
