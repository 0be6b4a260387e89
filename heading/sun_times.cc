#include "heading/sun_times.h"

#include <cmath>

namespace roriro {

namespace {

const double kPi = std::acos(-1.0);
constexpr double kMinutesPerDay = 1440;
// The sun's radius and the refraction at the horizon lift it by this much.
constexpr double kHorizonDegrees = -0.833;

double radians(double degrees) { return degrees * kPi / 180; }
double degrees(double radians) { return radians * 180 / kPi; }

// Days from 1970-01-01 to a Gregorian date, counted in 400-year cycles
// from 0000-03-01 so that the leap day ends each counted year.
long long days_since_1970(int year, int month, int day) {
  long long y = year - (month <= 2 ? 1 : 0);
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long year_of_era = y - era * 400;
  long long day_of_year =
      (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  long long day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

struct SunPosition {
  double declination;       // radians
  double equation_of_time;  // minutes, apparent less mean solar time
};

// The sun at a Julian date, from the low-order series of its mean orbit:
// good to about 0.01 degree and a few seconds of time for centuries around
// 2000.
SunPosition sun_position(double julian_date) {
  double t = (julian_date - 2451545.0) / 36525;  // Julian centuries
  double mean_longitude =
      radians(std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360));
  double anomaly = radians(357.52911 + t * (35999.05029 - 0.0001537 * t));
  double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
  double centre =
      std::sin(anomaly) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
      std::sin(2 * anomaly) * (0.019993 - 0.000101 * t) +
      std::sin(3 * anomaly) * 0.000289;
  double node = radians(125.04 - 1934.136 * t);
  double apparent_longitude = mean_longitude + radians(centre - 0.00569) -
                              radians(0.00478) * std::sin(node);
  double mean_obliquity =
      23 +
      (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
  double obliquity = radians(mean_obliquity + 0.00256 * std::cos(node));
  double y = std::tan(obliquity / 2) * std::tan(obliquity / 2);
  double e = eccentricity;
  double l = mean_longitude;
  double m = anomaly;
  double equation = y * std::sin(2 * l) - 2 * e * std::sin(m) +
                    4 * e * y * std::sin(m) * std::cos(2 * l) -
                    0.5 * y * y * std::sin(4 * l) -
                    1.25 * e * e * std::sin(2 * m);
  return {std::asin(std::sin(obliquity) * std::sin(apparent_longitude)),
          4 * degrees(equation)};
}

// The event within the day starting at midnight_julian_date: sunrise for
// side -1, sunset for side +1. The sun's place is taken again at each
// estimate of the time, so that the time is that of the sun then.
SunEvent sun_event(const Position& place, double midnight_julian_date,
                   int side) {
  double phi = radians(place.latitude);
  double minutes = kMinutesPerDay / 2;
  for (int estimate = 0; estimate < 4; ++estimate) {
    SunPosition sun =
        sun_position(midnight_julian_date + minutes / kMinutesPerDay);
    double cos_hour_angle = (std::sin(radians(kHorizonDegrees)) -
                             std::sin(phi) * std::sin(sun.declination)) /
                            (std::cos(phi) * std::cos(sun.declination));
    // Past 1 the sun stays below all day, past -1 above; at a pole the
    // division gives an infinity or nothing at all.
    if (!(cos_hour_angle >= -1 && cos_hour_angle <= 1)) return {};
    double hour_angle = degrees(std::acos(cos_hour_angle));
    // Local apparent noon is 720 minutes less 4 per degree east.
    minutes = 720 + 4 * (place.longitude_west + side * hour_angle) -
              sun.equation_of_time;
    // The event of the neighbouring local day may be the one that falls
    // within this UTC day.
    minutes = std::fmod(minutes, kMinutesPerDay);
    if (minutes < 0) minutes += kMinutesPerDay;
  }
  return {true, minutes};
}

}  // namespace

SunTimes sun_times(const Position& place, int year, int month, int day) {
  double midnight = days_since_1970(year, month, day) + 2440587.5;
  return {sun_event(place, midnight, -1), sun_event(place, midnight, 1)};
}

}  // namespace roriro
