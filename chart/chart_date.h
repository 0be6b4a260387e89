#ifndef RORIRO_CHART_CHART_DATE_H_
#define RORIRO_CHART_CHART_DATE_H_

#include <string>
#include <string_view>

namespace roriro {

// The day a chart is for, in the Gregorian calendar; its sunrise and sunset
// times are those of this day in UTC.
struct ChartDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length
};

// Reads "YYYY-MM-DD", exactly ten characters, of a day that exists (years
// 0001 to 9999). Returns false, leaving *date alone, for anything else.
bool read_chart_date(std::string_view text, ChartDate* date);

// "YYYY-MM-DD".
std::string chart_date_text(const ChartDate& date);

// The date of a day counted from 1970-01-01 (which is day 0).
ChartDate chart_date_of_day(long long days_since_1970);

}  // namespace roriro

#endif  // RORIRO_CHART_CHART_DATE_H_
