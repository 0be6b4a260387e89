#ifndef RORIRO_HEADING_GREAT_CIRCLE_H_
#define RORIRO_HEADING_GREAT_CIRCLE_H_

#include "heading/position.h"

// The true great-circle figures on a sphere, for the chart. The country
// file's headings keep their own historic arithmetic (beam_heading.h); these
// use the exact pi and may differ from them by a degree or two.

namespace roriro {

// Mean earth radius, km.
constexpr double kEarthRadiusKm = 6371.0088;

struct GreatCircle {
  // False when the destination is the station itself or its antipode:
  // every direction is then as good as any other.
  bool has_heading = false;
  double heading = 0;      // degrees clockwise from true north, [0, 360)
  double arc = 0;          // the short path's central angle, radians [0, pi]
  double distance_km = 0;  // the short path: arc times kEarthRadiusKm
};

// From one position to another.
GreatCircle great_circle(const Position& from, const Position& to);

}  // namespace roriro

#endif  // RORIRO_HEADING_GREAT_CIRCLE_H_
