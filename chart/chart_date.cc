/*
 * Reads, writes and computes Gregorian dates for the chart. read_chart_date checks the fixed
 * "YYYY-MM-DD" shape, then the month and the day against the month's length under the leap rule,
 * and writes *date only when all pass; chart_date_text zero-pads each field; chart_date_of_day
 * counts days from 1970 in 400-year eras.
 */
#include "chart/chart_date.h"

namespace roriro {

namespace {

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int month_length(int year, int month) {
  constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kLengths[month - 1];
}

// The digits text[from] to text[from + count - 1] as a number, or -1 when
// one of them is not a digit.
int digits_value(std::string_view text, std::size_t from, std::size_t count) {
  // The caller checks the text's length first, so every index here is in range; -1 is no valid
  // year, month or day, so the range checks reject it too.
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Writes exactly count digits, zero-padded: 7 with count 2 gives "07", and 12345 with count 4
// gives "2345".
void add_digits(std::string* text, int value, int count) {
  for (int place = count - 1; place >= 0; --place) {
    int divisor = 1;
    for (int i = 0; i < place; ++i) divisor *= 10;
    *text += static_cast<char>('0' + value / divisor % 10);
  }
}

}  // namespace

bool read_chart_date(std::string_view text, ChartDate* date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int year = digits_value(text, 0, 4);
  int month = digits_value(text, 5, 2);
  int day = digits_value(text, 8, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > month_length(year, month)) {
    return false;
  }
  *date = {year, month, day};
  return true;
}

std::string chart_date_text(const ChartDate& date) {
  std::string text;
  add_digits(&text, date.year, 4);
  text += '-';
  add_digits(&text, date.month, 2);
  text += '-';
  add_digits(&text, date.day, 2);
  return text;
}

ChartDate chart_date_of_day(long long days_since_1970) {
  // Counted in whole 400-year cycles from 0000-03-01, so that the leap day
  // falls at the end of each counted year.
  long long days = days_since_1970 + 719468;
  // C++ division truncates toward zero, so subtracting 146096 first makes a negative day count
  // fall in the era before: day -1 lands in era -1, not era 0.
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long day_of_era = days - era * 146097;
  long long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 -
                           day_of_era / 146096) /
                          365;
  long long day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  long long shifted_month = (5 * day_of_year + 2) / 153;  // 0 is March
  int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3
                                                  : shifted_month - 9);
  // January and February end a counted year that began the March before, so they belong to the
  // next calendar year.
  int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

}  // namespace roriro
