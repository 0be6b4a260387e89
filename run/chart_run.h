#ifndef RORIRO_RUN_CHART_RUN_H_
#define RORIRO_RUN_CHART_RUN_H_

#include <string>

#include "country_data/prefix_table.h"
#include "run/console.h"

// Writes HEADINGS.TXT and HEADINGS.SVG for the station (longitude west
// positive) into the current folder, replacing older ones, and says so.
// Returns the run's status: 0, or 255 with the file and the reason told.
// Today's date in UTC as "YYYY-MM-DD", the date the chart is drawn for.
std::string today_in_utc();

int write_chart(const PrefixTable& table, float latitude, float longitude,
                const Console& console);

#endif  // RORIRO_RUN_CHART_RUN_H_
