#include "run/chart_run.h"

#include <ctime>

#include "chart/chart_countries.h"
#include "chart/chart_files.h"
#include "chart/chart_map.h"
#include "chart/chart_sheet.h"
#include "platform/platform.h"
#include "run/messages.h"
#include "run/run_lock.h"
#include "run/station_dialogue.h"

namespace roriro {

int write_chart(const PrefixTable& table, const Position& station,
                const ChartDate& date, const Console& console) {
  // The chart's figures are exact: they start from the numbers typed.
  Position typed = station_as_typed(station);
  std::vector<ChartCountry> countries = chart_countries(table);
  MapStation map_station{typed, chart_title(typed), table.made_from};
  std::vector<ChartFile> files{
      {"HEADINGS.TXT", chart_sheet(countries, typed, date)},
      {"HEADINGS.SVG", draw_chart_map(map_station, map_places(countries),
                                      chart_date_text(date))}};
  // An interruption from here on removes the unfinished files first.
  catch_interruptions();
  // Two charts at once would leave a sheet of one station beside a map of
  // another.
  PlatformFile lock;
  bool locked = false;
  ChartOutcome outcome;
  if (take_run_lock(table.file_name, &lock, &locked)) {
    outcome = write_chart_files(files);
    close_file(&lock);
  } else {
    outcome.result = ChartWriteResult::kBusy;
  }
  const std::string& reason = outcome.error.reason;
  switch (outcome.result) {
    case ChartWriteResult::kWritten:
      write(console.out, kChartWritten);
      return 0;
    case ChartWriteResult::kBusy:
      write_error(console, format_message(kBusy, {files.front().name}));
      return kStatusStopped;
    case ChartWriteResult::kNotWritten:
      write_error(console,
                  format_message(kChartNotWritten, {outcome.file, reason}) +
                      format_message(kFileReason, {outcome.temporary, reason}));
      return kStatusFailed;
    case ChartWriteResult::kNotReplaced:
      write_error(console,
                  format_message(kNotReplaced, {outcome.file, reason}));
      return kStatusFailed;
    case ChartWriteResult::kInterrupted:
      write_error(console, kInterrupted);
      return kStatusFailed;
  }
  return kStatusFailed;
}

ChartDate today_in_utc() {
  // Both systems count time_t in seconds from 1970-01-01 00:00 UTC without
  // leap seconds, so a day is 86400 of them.
  long long seconds = static_cast<long long>(std::time(nullptr));
  long long days = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
  return chart_date_of_day(days);
}

}  // namespace roriro
