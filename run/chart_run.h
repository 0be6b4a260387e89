#ifndef RORIRO_RUN_CHART_RUN_H_
#define RORIRO_RUN_CHART_RUN_H_

#include "chart/chart_date.h"
#include "country_data/prefix_table.h"
#include "heading/position.h"
#include "run/console.h"

namespace roriro {

// Writes HEADINGS.TXT and HEADINGS.SVG for the station (as ask_station
// gives it) and the date into the current folder, replacing older ones, and
// says so. Returns the run's status: 0, or 255 with the file and the reason
// told.
int write_chart(const PrefixTable& table, const Position& station,
                const ChartDate& date, const Console& console);

// Today's date in UTC, by the system's clock.
ChartDate today_in_utc();

}  // namespace roriro

#endif  // RORIRO_RUN_CHART_RUN_H_
