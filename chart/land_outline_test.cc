#include "chart/land_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace roriro {

namespace {

// Whether the even-odd rule, as SVG fills the outlines, covers the point.
bool is_filled(const std::vector<MapOutline>& outlines, MapPoint point) {
  bool inside = false;
  for (const MapOutline& outline : outlines) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      MapPoint a = outline[i];
      MapPoint b = outline[(i + 1) % outline.size()];
      if ((a.y > point.y) != (b.y > point.y) &&
          point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
        inside = !inside;
      }
    }
  }
  return inside;
}

// Every step short, closing step included, and every point inside the rim.
void expect_no_chords(const std::vector<MapOutline>& outlines,
                      const std::string& name) {
  for (const MapOutline& outline : outlines) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      MapPoint a = outline[i];
      MapPoint b = outline[(i + 1) % outline.size()];
      ASSERT_LE(std::hypot(b.x - a.x, b.y - a.y), kLongestOutlineStep * 1.001)
          << name << " step " << i;
      ASSERT_LE(std::hypot(a.x, a.y), kLandRimRadius + 1e-9) << name;
    }
  }
}

GeoRing reversed(GeoRing ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

// Land lies right of travel: clockwise on a north-up map is an island.
const GeoRing kSquareRoundAntipode = {
    {10, -170}, {10, 170}, {-10, 170}, {-10, -170}};
// Its west edge passes 0.2 degrees from the antipode of 0 N 0 W, inside
// the cut, with both its ends far outside it.
const GeoRing kSquareGrazingAntipode = {
    {5, 179.8}, {5, 170}, {-5, 170}, {-5, 179.8}};
// A corner on the antipode itself.
const GeoRing kTriangleFromAntipode = {{0, 180}, {10, 170}, {-10, 170}};

TEST(LandOutline, FillsLandAndSeaRightForRingsAtTheAntipode) {
  const Position station{0, 0};
  const struct {
    const char* name;
    GeoRing ring;
    Position point;
    bool land;
  } rows[] = {
      {"island round the antipode, on it", kSquareRoundAntipode, {5, -175}, true},
      {"island round the antipode, other side", kSquareRoundAntipode, {-5, 175}, true},
      {"island round the antipode, sea beside", kSquareRoundAntipode, {20, 180}, false},
      {"island round the antipode, the station", kSquareRoundAntipode, {0, 0}, false},
      {"lake round the antipode, in it", reversed(kSquareRoundAntipode), {5, -175}, false},
      {"lake round the antipode, land beside", reversed(kSquareRoundAntipode), {20, 180}, true},
      {"lake round the antipode, the station", reversed(kSquareRoundAntipode), {0, 0}, true},
      {"island grazing the antipode, on it", kSquareGrazingAntipode, {0, 175}, true},
      {"island grazing the antipode, sea past it", kSquareGrazingAntipode, {0, -175}, false},
      {"island grazing the antipode, sea north", kSquareGrazingAntipode, {10, 175}, false},
      {"island grazing the antipode, the station", kSquareGrazingAntipode, {0, 0}, false},
      {"lake grazing the antipode, in it", reversed(kSquareGrazingAntipode), {0, 175}, false},
      {"lake grazing the antipode, land past it", reversed(kSquareGrazingAntipode), {0, -175}, true},
      {"lake grazing the antipode, the station", reversed(kSquareGrazingAntipode), {0, 0}, true},
      {"island from the antipode, on it", kTriangleFromAntipode, {0, 173}, true},
      {"island from the antipode, sea past it", kTriangleFromAntipode, {0, -175}, false},
      {"island from the antipode, sea north", kTriangleFromAntipode, {8, 175}, false},
      {"lake from the antipode, in it", reversed(kTriangleFromAntipode), {0, 173}, false},
      {"lake from the antipode, land past it", reversed(kTriangleFromAntipode), {0, -175}, true},
  };
  for (const auto& row : rows) {
    std::vector<MapOutline> outlines = land_outlines(station, {row.ring});
    expect_no_chords(outlines, row.name);
    EXPECT_EQ(is_filled(outlines, project_azimuthal(station, row.point)),
              row.land)
        << row.name;
  }
}

TEST(LandOutline, JoinsACutRingAlongTheRimNotAcrossTheMap) {
  std::vector<MapOutline> outlines =
      land_outlines({0, 0}, {kSquareGrazingAntipode});
  ASSERT_EQ(outlines.size(), 1u);
  std::size_t on_rim = 0;
  for (MapPoint point : outlines[0]) {
    if (std::hypot(point.x, point.y) > kLandRimRadius - 1e-9) ++on_rim;
  }
  // The cut leaves a bite in the island that the map shows as the rim
  // from about 240 round to about 300 degrees: dozens of half-degree steps.
  EXPECT_GT(on_rim, 50u);
  EXPECT_LT(on_rim, 400u);
}

TEST(LandOutline, DropsLandWhollyInsideTheCut) {
  const GeoRing speck = {{0.1, 179.9}, {0.1, -179.9}, {-0.1, -179.9},
                         {-0.1, 179.9}};
  EXPECT_TRUE(land_outlines({0, 0}, {speck}).empty());
  // A speck round the antipode must not fill the whole map.
  EXPECT_EQ(land_outlines({0, 0}, {speck, kSquareGrazingAntipode}).size(), 1u);
}

TEST(LandOutline, KeepsARingFarFromTheAntipodeAsItIs) {
  const GeoRing ring = {{10, 10}, {10, -10}, {-10, -10}, {-10, 10}};
  std::vector<MapOutline> outlines = land_outlines({0, 0}, {ring});
  ASSERT_EQ(outlines.size(), 1u);
  expect_no_chords(outlines, "square on the station");
  EXPECT_TRUE(is_filled(outlines, {0, 0}));
  EXPECT_FALSE(is_filled(outlines, project_azimuthal({0, 0}, {20, 0})));
}

}  // namespace

}  // namespace roriro
