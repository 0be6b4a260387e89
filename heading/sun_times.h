#ifndef RORIRO_HEADING_SUN_TIMES_H_
#define RORIRO_HEADING_SUN_TIMES_H_

#include "heading/position.h"

namespace roriro {

// Sunrise or sunset: when the sun's centre crosses 0.833 degrees below the
// horizon (its radius and the usual refraction).
struct SunEvent {
  // False when the sun does not rise (or set) within the day.
  bool happens = false;
  double minutes = 0;  // after 00:00 UTC of the day, [0, 1440)
};

struct SunTimes {
  SunEvent sunrise;
  SunEvent sunset;
};

// The sunrise and sunset within one UTC day (a Gregorian date) at a place.
// Near the date line the sunrise of the UTC day may come after its sunset.
SunTimes sun_times(const Position& place, int year, int month, int day);

}  // namespace roriro

#endif  // RORIRO_HEADING_SUN_TIMES_H_
