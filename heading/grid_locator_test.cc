/*
 * Tests grid_locator_centre on locators of 4, 6 and 8 characters, its refusal of any other text,
 * and the round trip from a locator's centre back to the same locator through grid_locator_of.
 */
#include "heading/grid_locator.h"

#include <gtest/gtest.h>

namespace roriro {

namespace {

TEST(GridLocatorCentre, GivesTheCentreOfTheSquare) {
  const struct {
    const char* locator;
    double latitude;
    // Worked example: "FN31" is field F = 5 and N = 13, square 3 and 1. That gives -180 + 100 + 6
    // = -74 east and -90 + 130 + 1 = 41 north, plus half a square (1 by 0.5), for a centre of -73,
    // 41.5.
    double longitude;  // east positive, as locators count
  } rows[] = {
      {"JO62QM", 52.5 + 1.0 / 48, 13.375},          // Berlin
      {"FN31pr", 41.7291666667, -72.7083333333},    // Newington, CT
      {"fn31PR", 41.7291666667, -72.7083333333},
      {"FN31", 41.5, -73.0},
      {"AA00", -89.5, -179.0},
      {"RR99", 89.5, 179.0},
      {"RR99xx", 90 - 1.0 / 48, 180 - 1.0 / 24},
      {"JO62QM45", 52.5 + 5.0 / 240 + 1.0 / 480, 13 + 1.0 / 3 + 4.0 / 120 + 1.0 / 240},
      {"AA00aa00", -90 + 1.0 / 480, -180 + 1.0 / 240},
  };
  for (const auto& row : rows) {
    std::optional<Position> centre = grid_locator_centre(row.locator);
    ASSERT_TRUE(centre) << row.locator;
    EXPECT_NEAR(centre->latitude, row.latitude, 1e-9) << row.locator;
    // The expected longitude is east positive, so it is negated to compare with longitude_west.
    EXPECT_NEAR(centre->longitude_west, -row.longitude, 1e-9) << row.locator;
  }
}

// Refuses texts of the wrong length, letters past R in the field ("SN31", "FS31") or past X in the
// subsquare ("FN31py"), and letters where digits belong or digits where letters belong.
TEST(GridLocatorCentre, RefusesWhatIsNoLocator) {
  for (const char* text :
       {"", "F", "FN3", "FN31p", "FN31pr4", "FN31pr456", "SN31", "FS31",
        "FNA1", "FN3A", "FN31py", "FN31yr", "FN31prA5", "FN31pr4x", "1234",
        "FN31 r", "north"}) {
    EXPECT_FALSE(grid_locator_centre(text)) << text;
  }
}

// Includes the four corner fields. The round trip only works because grid_locator_of writes
// subsquare letters in lower case.
TEST(GridLocatorOf, GivesBackTheSquareOfEachCentre) {
  for (const char* locator :
       {"AA00aa", "RR99xx", "FN31pr", "JO62qm", "CN89ma", "QF56oc", "JJ00aa",
        "AR09ax", "RA90xa"}) {
    std::optional<Position> centre = grid_locator_centre(locator);
    ASSERT_TRUE(centre) << locator;
    EXPECT_EQ(grid_locator_of(*centre), locator) << locator;
  }
}

}  // namespace

}  // namespace roriro
