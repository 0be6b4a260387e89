/*
 * Tests the date reader on real and impossible dates, including that a refused text leaves the
 * date untouched, and checks chart_date_of_day against known day numbers and against a day-by-day
 * walk over two centuries.
 */
#include "chart/chart_date.h"

#include <gtest/gtest.h>

#include <string>

namespace roriro {

namespace {

TEST(ReadChartDate, TakesRealDaysWrittenYearMonthDay) {
  const struct {
    const char* text;
    int year, month, day;
  } rows[] = {
      {"2027-10-30", 2027, 10, 30}, {"2028-02-29", 2028, 2, 29},
      {"2000-02-29", 2000, 2, 29},  {"0001-01-01", 1, 1, 1},
      {"9999-12-31", 9999, 12, 31}, {"2027-04-30", 2027, 4, 30},
      {"2027-12-31", 2027, 12, 31},
  };
  for (const auto& row : rows) {
    ChartDate date;
    ASSERT_TRUE(read_chart_date(row.text, &date)) << row.text;
    EXPECT_EQ(date.year, row.year) << row.text;
    EXPECT_EQ(date.month, row.month) << row.text;
    EXPECT_EQ(date.day, row.day) << row.text;
    EXPECT_EQ(chart_date_text(date), row.text);
  }
}

TEST(ReadChartDate, RefusesWhatIsNotACalendarDate) {
  // The rows cover the leap rule (1900 and 2027 have no February 29), months and days just out of
  // range, year 0000, and shapes off by one character: wrong length, wrong separators, a sign, a
  // leading blank or a trailing newline.
  const char* const rows[] = {
      "2027-02-29",  "1900-02-29", "2027-13-01",   "2027-00-10", "2027-04-31",
      "2027-10-00",  "2027-10-32", "0000-01-01",   "27-10-30",   "2027-10-30x",
      "2027-10-3",   "2027/10/30", "2027-1a-30",   "+027-10-30", "2027 10 30",
      " 2027-10-30", "",           "2027-10-30\n", "30-10-2027", "20271030",
  };
  for (const char* text : rows) {
    // A date other than the default shows that a refused read leaves *date as it was.
    ChartDate date{1999, 9, 9};
    EXPECT_FALSE(read_chart_date(text, &date)) << text;
    EXPECT_EQ(chart_date_text(date), "1999-09-09") << text;
  }
}

TEST(ChartDateOfDay, CountsFromTheFirstOfJanuary1970) {
  // Day numbers from GNU date: date -u -d YYYY-MM-DD +%s, divided by 86400.
  const struct {
    long long day;
    const char* text;
  } rows[] = {
      {0, "1970-01-01"},       {-1, "1969-12-31"},      {11017, "2000-03-01"},
      {11016, "2000-02-29"},   {21121, "2027-10-30"},   {-135080, "1600-03-01"},
      {-719162, "0001-01-01"}, {2932896, "9999-12-31"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(chart_date_text(chart_date_of_day(row.day)), row.text) << row.day;
  }
}

TEST(ChartDateOfDay, EachDayFollowsTheDayBefore) {
  // From 1899 to 2101, each next day is the day after in the same month, or
  // the first of the next month where the month has no such day.
  ChartDate before = chart_date_of_day(-25568);
  ASSERT_EQ(chart_date_text(before), "1899-12-31");
  for (long long day = -25567; day < 47847; ++day) {
    ChartDate date = chart_date_of_day(day);
    ChartDate expected{before.year, before.month, before.day + 1};
    // The expected next day is found by adding one to the day and letting read_chart_date judge
    // it; when it refuses, the month has ended and the date rolls to the first of the next month
    // or year. The walk passes 1900 and 2100, centuries without a leap day, and 2000, which has
    // one.
    if (!read_chart_date(chart_date_text(expected), &expected)) {
      expected = before.month == 12
                     ? ChartDate{before.year + 1, 1, 1}
                     : ChartDate{before.year, before.month + 1, 1};
    }
    ASSERT_EQ(chart_date_text(date), chart_date_text(expected)) << day;
    before = date;
  }
  EXPECT_EQ(chart_date_text(before), "2100-12-31");
}

}  // namespace

}  // namespace roriro
