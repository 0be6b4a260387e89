/*
 * Checks project_azimuthal against points whose place follows from arc and heading alone, then
 * sweeps grids of positions from three stations to check that no point lands outside the rim. The
 * expected values follow the header's rule: the radius is the arc divided by pi, the angle runs
 * clockwise from straight up, and y grows downward.
 */
#include "chart/azimuthal_projection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace roriro {

namespace {

TEST(AzimuthalProjection, PutsKnownPointsWhereArcAndHeadingSay) {
  // A quarter of the way round the earth is 90 degrees of arc, pi/2, which puts a point half a map
  // radius from the centre.
  const double kHalf = 0.5;
  const struct {
    const char* name;
    Position station, point;
    double x, y;
  } rows[] = {
      {"the station itself", {0, 0}, {0, 0}, 0, 0},
      {"90 degrees due east", {0, 0}, {0, -90}, kHalf, 0},
      {"90 degrees due west", {0, 0}, {0, 90}, -kHalf, 0},
      {"the north pole from the equator", {0, 0}, {90, 0}, 0, -kHalf},
      {"the south pole from the equator", {0, 0}, {-90, 0}, 0, kHalf},
      {"90 degrees away to the north-east", {0, 0}, {45, -90},
       0.5 * std::sqrt(0.5), -0.5 * std::sqrt(0.5)},
      {"the antipode, top of the rim", {0, 0}, {0, 180}, 0, -1},
      {"the antipode of W1AW", {41.714, 72.727}, {-41.714, -107.273}, 0, -1},
      {"the south pole from the north pole", {90, 0}, {-90, 0}, 0, -1},
      {"from the north pole, 0 degrees west lies due south",
       {90, 0}, {0, 0}, 0, kHalf},
      // Seen from above the north pole east runs anticlockwise.
      {"from the north pole, 90 east lies to the right",
       {90, 0}, {0, -90}, kHalf, 0},
      {"from the south pole, 90 east lies to the right",
       {-90, 0}, {0, -90}, kHalf, 0},
      {"station on the date line, 10 degrees west at 170 E",
       {0, 180}, {0, -170}, -10.0 / 180, 0},
      {"station on the date line, 10 degrees east at 170 W",
       {0, -180}, {0, 170}, 10.0 / 180, 0},
      // Worked out with the haversine form.
      {"near the date line, a point across it to the west",
       {52, 179.5}, {52, -179.5}, -0.0034202, -0.0000235},
      {"from Wellington, Tonga across the date line",
       {-41.3, -174.8}, {-21.1, 175.2}, 0.0528453, -0.1095827},
      {"south-east of the crossing of equator and meridian",
       {0, 0}, {-30, -30}, 0.1506053, 0.1739041},
  };
  // The rows worked out by hand are given to seven places, so a tolerance of 1e-6 map radii covers
  // their rounding.
  for (const auto& row : rows) {
    MapPoint point = project_azimuthal(row.station, row.point);
    EXPECT_NEAR(point.x, row.x, 1e-6) << row.name;
    EXPECT_NEAR(point.y, row.y, 1e-6) << row.name;
  }
}

TEST(AzimuthalProjection, KeepsEveryPointInsideTheRim) {
  const Position stations[] = {{21.3, 157.9}, {90, 0}, {-41.3, -174.8}};
  for (const Position& station : stations) {
    // Latitude and west longitude step by 7.5 degrees with both ends included, so the poles and
    // both sides of the date line are reached, and for the north-pole station its antipode too;
    // the slack of 1e-12 above the rim allows for rounding in an arc of pi.
    for (double latitude = -90; latitude <= 90; latitude += 7.5) {
      for (double west = -180; west <= 180; west += 7.5) {
        MapPoint point = project_azimuthal(station, {latitude, west});
        EXPECT_LE(std::hypot(point.x, point.y), 1 + 1e-12)
            << station.latitude << " " << latitude << " " << west;
      }
    }
  }
}

}  // namespace

}  // namespace roriro
