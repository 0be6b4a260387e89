/*
 * Tests great_circle against haversine figures worked out beforehand, checks that the station and
 * its antipode give no heading while their arc is still reported, and checks that headings stay
 * within [0, 360). Longitudes here are west positive, so {0, 0} to {0, -90} goes 90 degrees east
 * with heading 90.
 */
#include "heading/great_circle.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace roriro {

namespace {

// Expected figures from the haversine form, worked out independently.
TEST(GreatCircle, MatchesKnownHeadingsAndDistances) {
  // Headings must match within 1e-9 degree and distances within a micrometre, 1e-6 km.
  const struct {
    double from_latitude, from_longitude, to_latitude, to_longitude;
    double heading, distance_km;
  } rows[] = {
      {0, 0, 0, -90, 90, 10007.55722101796},    // along the equator, east
      {0, 0, 0, 90, 270, 10007.55722101796},    // west
      {0, 0, 90, 0, 0, 10007.55722101796},      // the north pole
      {0, 0, -90, 0, 180, 10007.55722101796},   // the south pole
      {90, 0, 0, 0, 180, 10007.55722101796},    // from the pole: due south
      {0, 180, 0, -170, 270, 1111.9508023353294},  // station on the date line
      {0, 180, 0, 170, 90, 1111.9508023353278},
      {10, -179, 10, 179, 89.8263347199293, 219.0112188995563},  // across it
      {51.5074, 0.1278, 40.7128, 74.006, 288.3297015936049, 5570.229873656523},
      {49, 123, 35, -139, 299.68139119585464, 7674.3550223505845},
  };
  for (const auto& row : rows) {
    GreatCircle figures = great_circle({row.from_latitude, row.from_longitude},
                                       {row.to_latitude, row.to_longitude});
    std::string where = ::testing::PrintToString(row.to_latitude) + " " +
                        ::testing::PrintToString(row.to_longitude);
    EXPECT_TRUE(figures.has_heading) << where;
    EXPECT_NEAR(figures.heading, row.heading, 1e-9) << where;
    EXPECT_NEAR(figures.distance_km, row.distance_km, 1e-6) << where;
    // Checks that distance_km is the arc times kEarthRadiusKm.
    EXPECT_NEAR(figures.arc * kEarthRadiusKm, figures.distance_km, 1e-9);
  }
}

// Both names of the 180th meridian give the antipode of 0, 0, as do the two poles from each other.
TEST(GreatCircle, TheStationAndItsAntipodeHaveNoHeading) {
  const struct {
    double from_latitude, from_longitude, to_latitude, to_longitude;
    double arc;
  } rows[] = {
      {0, 0, 0, 0, 0},
      {49, 123, 49, 123, 0},
      {-33.9, -151.2, -33.9, -151.2, 0},
      {0, 0, 0, 180, std::numbers::pi},
      {0, 0, 0, -180, std::numbers::pi},
      {90, 0, -90, 0, std::numbers::pi},
      {45, 90, -45, -90, std::numbers::pi},
  };
  for (const auto& row : rows) {
    GreatCircle figures = great_circle({row.from_latitude, row.from_longitude},
                                       {row.to_latitude, row.to_longitude});
    EXPECT_FALSE(figures.has_heading) << row.to_latitude << " " << row.to_longitude;
    // The arc is reported even when there is no heading: 0 at the station, pi at its antipode.
    EXPECT_NEAR(figures.arc, row.arc, 1e-12) << row.to_latitude;
  }
}

TEST(GreatCircle, HeadingsStayBelow360) {
  // Due north from just east of the station must not round up to 360.
  GreatCircle figures = great_circle({10, 0}, {20, -1e-13});
  ASSERT_TRUE(figures.has_heading);
  EXPECT_GE(figures.heading, 0);
  EXPECT_LT(figures.heading, 360);
  // A destination a hair west of due north gives a tiny negative angle, and adding 360 may round
  // to exactly 360. That result must be folded to 0.
  figures = great_circle({10, 0}, {20, 1e-13});
  EXPECT_GE(figures.heading, 0);
  EXPECT_LT(figures.heading, 360);
}

}  // namespace

}  // namespace roriro
