#include "heading/sun_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace roriro {

namespace {

const double kPi = std::acos(-1.0);
constexpr double kHorizon = -0.833;

double radians(double degrees) { return degrees * kPi / 180; }

// The Julian date at 00:00 UTC of a Gregorian date, by the textbook
// formula with its month shift, not the program's day count.
double julian_date(int year, int month, int day) {
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  int century = year / 100;
  int gregorian = 2 - century + century / 4;
  return std::floor(365.25 * (year + 4716)) +
         std::floor(30.6001 * (month + 1)) + day + gregorian - 1524.5;
}

// The sun's altitude in degrees at a place and a Julian date, worked out
// another way than the program's: its right ascension and declination
// from the almanac's low-precision series, against the sidereal time.
double altitude(double latitude, double longitude_west, double date) {
  double n = date - 2451545.0;
  double mean_longitude = 280.460 + 0.9856474 * n;
  double anomaly = radians(357.528 + 0.9856003 * n);
  double longitude = radians(mean_longitude + 1.915 * std::sin(anomaly) +
                             0.020 * std::sin(2 * anomaly));
  double obliquity = radians(23.439 - 0.0000004 * n);
  double right_ascension = std::atan2(std::cos(obliquity) * std::sin(longitude),
                                      std::cos(longitude));
  double declination = std::asin(std::sin(obliquity) * std::sin(longitude));
  double sidereal = radians(280.46061837 + 360.98564736629 * n);
  double hour_angle = sidereal - radians(longitude_west) - right_ascension;
  double phi = radians(latitude);
  return std::asin(std::sin(phi) * std::sin(declination) +
                   std::cos(phi) * std::cos(declination) *
                       std::cos(hour_angle)) *
         180 / kPi;
}

struct Crossings {
  std::vector<double> rising;  // minutes after 00:00 UTC
  std::vector<double> setting;
};

// Every rising and setting through the horizon from a little before the
// UTC day to a little after it, found by stepping the altitude two minutes
// at a time and then halving the step that crosses. A day's edge may fall
// between two sunrises; the program then gives the nearer one.
Crossings reference_crossings(double latitude, double longitude_west, int year,
                              int month, int day) {
  double midnight = julian_date(year, month, day);
  auto above = [&](double minutes) {
    return altitude(latitude, longitude_west, midnight + minutes / 1440) -
           kHorizon;
  };
  Crossings crossings;
  for (double start = -10; start < 1450; start += 2) {
    double low = start;
    double high = start + 2;
    bool rising = above(low) < 0 && above(high) >= 0;
    bool setting = above(low) >= 0 && above(high) < 0;
    if (!rising && !setting) continue;
    for (int halving = 0; halving < 30; ++halving) {
      double middle = (low + high) / 2;
      ((above(middle) < 0) == rising ? low : high) = middle;
    }
    (rising ? crossings.rising : crossings.setting).push_back(low);
  }
  return crossings;
}

// Minutes between two times of day, across midnight where that is nearer.
double minutes_apart(double one, double other) {
  double apart = std::fabs(std::fmod(one - other, 1440));
  return std::min(apart, 1440 - apart);
}

void expect_near(const SunEvent& event, const std::vector<double>& reference,
                 double tolerance, const char* which) {
  SCOPED_TRACE(which);
  EXPECT_EQ(event.happens, !reference.empty());
  if (!event.happens) return;
  EXPECT_GE(event.minutes, 0);
  EXPECT_LT(event.minutes, 1440);
  double nearest = 1440;
  for (double minutes : reference) {
    nearest = std::min(nearest, minutes_apart(event.minutes, minutes));
  }
  EXPECT_LE(nearest, tolerance) << event.minutes;
}

void expect_near_reference(double latitude, double longitude_west, int year,
                           int month, int day, double tolerance) {
  SunTimes times = sun_times({latitude, longitude_west}, year, month, day);
  Crossings expected =
      reference_crossings(latitude, longitude_west, year, month, day);
  expect_near(times.sunrise, expected.rising, tolerance, "sunrise");
  expect_near(times.sunset, expected.setting, tolerance, "sunset");
}

TEST(SunTimes, AgreesWithTheSunsAltitudeOverTheYearAndTheWorld) {
  for (int latitude = -60; latitude <= 60; latitude += 10) {
    for (int longitude = -180; longitude <= 180; longitude += 45) {
      for (int month = 1; month <= 12; ++month) {
        for (int day : {1, 15}) {
          SCOPED_TRACE(std::to_string(latitude) + " " +
                       std::to_string(longitude) + " 2027-" +
                       std::to_string(month) + "-" + std::to_string(day));
          expect_near_reference(latitude, longitude, 2027, month, day, 0.25);
        }
      }
    }
  }
}

TEST(SunTimes, AgreesWithTheSunsAltitudeAtThePolesAndTheDateLine) {
  const struct {
    const char* where;
    double latitude, longitude_west;
    int year, month, day;
    bool rises, sets;
  } rows[] = {
      {"Tromso, polar night", 69.65, -18.96, 2027, 12, 21, false, false},
      {"Tromso, midnight sun", 69.65, -18.96, 2027, 6, 21, false, false},
      {"McMurdo, polar day", -77.85, -166.67, 2027, 12, 21, false, false},
      {"McMurdo, polar night", -77.85, -166.67, 2027, 6, 21, false, false},
      {"North Pole, summer", 90, 0, 2027, 4, 1, false, false},
      {"South Pole, winter", -90, 0, 2027, 4, 1, false, false},
      {"Longyearbyen, late winter", 78.22, -15.65, 2027, 3, 1, true, true},
      // Rises just after midnight UTC and then stays up.
      {"70 N 0 E, first day of midnight sun", 70, 0, 2027, 5, 16, true, false},
      // The first sunset in months, late in the evening UTC.
      {"78 N 0 E, first night", 78, 0, 2027, 8, 24, false, true},
      {"Suva", -18.14, -178.44, 2027, 10, 30, true, true},
      {"Apia", -13.83, 171.76, 2027, 10, 30, true, true},
      {"Anadyr", 64.73, -177.51, 2027, 3, 20, true, true},
      {"Tonga", -21.14, 175.20, 2028, 1, 1, true, true},
      {"Chatham Islands", -43.95, 176.55, 2027, 6, 21, true, true},
      {"Honolulu", 21.31, 157.86, 2027, 10, 30, true, true},
      {"Tokyo", 35.69, -139.69, 2027, 10, 30, true, true},
      {"Quito", -0.18, 78.47, 2027, 10, 30, true, true},
      {"New York, leap day", 40.71, 74.01, 2028, 2, 29, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    SunTimes times = sun_times({row.latitude, row.longitude_west}, row.year,
                               row.month, row.day);
    EXPECT_EQ(times.sunrise.happens, row.rises);
    EXPECT_EQ(times.sunset.happens, row.sets);
    expect_near_reference(row.latitude, row.longitude_west, row.year, row.month,
                          row.day, 0.25);
  }
}

// Published times, in local time on the local date, here in UTC: London
// 04:43 and 21:21 BST at the June solstice, New York 07:16 and 16:32 EST
// at the December solstice, Reykjavik 02:55 and 00:03 (after midnight) at
// the June solstice, Sydney 05:41 and 20:05 AEDT at the December solstice,
// as the usual almanac sites (timeanddate.com, the US Naval Observatory)
// give them; they move by under a minute from one year to the next.
TEST(SunTimes, WithinTwoMinutesOfPublishedTimes) {
  const struct {
    const char* where;
    double latitude, longitude_west;
    int year, month, day;
    int sunrise, sunset;  // minutes after 00:00 UTC
  } rows[] = {
      {"London", 51.5074, 0.1278, 2027, 6, 21, 3 * 60 + 43, 20 * 60 + 21},
      {"New York", 40.7128, 74.0060, 2027, 12, 21, 12 * 60 + 16, 21 * 60 + 32},
      // The sunset that falls within this UTC day is the one after the
      // evening before, at the same minute.
      {"Reykjavik", 64.1466, 21.9426, 2027, 6, 21, 2 * 60 + 55, 0 * 60 + 3},
      // Sydney's sunrise of the 22nd, local time, is on the 21st in UTC.
      {"Sydney", -33.8688, -151.2093, 2027, 12, 21, 18 * 60 + 41, 9 * 60 + 5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    SunTimes times = sun_times({row.latitude, row.longitude_west}, row.year,
                               row.month, row.day);
    ASSERT_TRUE(times.sunrise.happens);
    ASSERT_TRUE(times.sunset.happens);
    EXPECT_LE(minutes_apart(times.sunrise.minutes, row.sunrise), 2)
        << times.sunrise.minutes;
    EXPECT_LE(minutes_apart(times.sunset.minutes, row.sunset), 2)
        << times.sunset.minutes;
  }
}

}  // namespace

}  // namespace roriro
