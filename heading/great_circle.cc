#include "heading/great_circle.h"

#include <cmath>
#include <numbers>

namespace roriro {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Points closer than this (about 6 mm on the ground) to the station or to
// its antipode have no meaningful direction.
constexpr double kSameDirectionArc = 1e-9;

}  // namespace

GreatCircle great_circle(const Position& from, const Position& to) {
  double phi1 = from.latitude * kRadiansPerDegree;
  double phi2 = to.latitude * kRadiansPerDegree;
  // West positive: going east is a smaller number.
  double delta = (from.longitude_west - to.longitude_west) * kRadiansPerDegree;
  // East and north components of the direction, and the cosine of the arc;
  // atan2 of them keeps full precision near 0 and near the antipode alike.
  double east = std::cos(phi2) * std::sin(delta);
  double north = std::cos(phi1) * std::sin(phi2) -
                 std::sin(phi1) * std::cos(phi2) * std::cos(delta);
  double along = std::sin(phi1) * std::sin(phi2) +
                 std::cos(phi1) * std::cos(phi2) * std::cos(delta);
  GreatCircle figures;
  figures.arc = std::atan2(std::hypot(east, north), along);
  figures.distance_km = figures.arc * kEarthRadiusKm;
  figures.has_heading = figures.arc > kSameDirectionArc &&
                        figures.arc < std::numbers::pi - kSameDirectionArc;
  if (figures.has_heading) {
    double heading = std::atan2(east, north) / kRadiansPerDegree;
    if (heading < 0) heading += 360;
    // -0.0 and tiny negatives must not come out as 360.
    figures.heading = heading >= 360 ? 0 : heading;
  }
  return figures;
}

}  // namespace roriro
