#include "chart/azimuthal_projection.h"

#include <cmath>
#include <numbers>

#include "heading/great_circle.h"

namespace roriro {

MapPoint project_azimuthal(const Position& station, const Position& point) {
  GreatCircle figures = great_circle(station, point);
  double radius = figures.arc / std::numbers::pi;
  // Without a heading the point is the centre or the antipode; the sine and
  // cosine of 0 put the antipode at the top.
  double angle = figures.heading * std::numbers::pi / 180;
  return MapPoint{radius * std::sin(angle), -radius * std::cos(angle)};
}

}  // namespace roriro
