#include "heading/grid_locator.h"

#include <gtest/gtest.h>

namespace {

TEST(GridLocatorCentre, GivesTheCentreOfTheSquare) {
  const struct {
    const char* locator;
    double latitude;
    double longitude;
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
    double latitude = 0;
    double longitude = 0;
    ASSERT_TRUE(grid_locator_centre(row.locator, &latitude, &longitude))
        << row.locator;
    EXPECT_NEAR(latitude, row.latitude, 1e-9) << row.locator;
    EXPECT_NEAR(longitude, row.longitude, 1e-9) << row.locator;
  }
}

TEST(GridLocatorCentre, RefusesWhatIsNoLocator) {
  for (const char* text :
       {"", "F", "FN3", "FN31p", "FN31pr4", "FN31pr456", "SN31", "FS31",
        "FNA1", "FN3A", "FN31py", "FN31yr", "FN31prA5", "FN31pr4x", "1234",
        "FN31 r", "north"}) {
    double latitude = 1;
    double longitude = 2;
    EXPECT_FALSE(grid_locator_centre(text, &latitude, &longitude)) << text;
    EXPECT_EQ(latitude, 1);
    EXPECT_EQ(longitude, 2);
  }
}

TEST(GridLocatorOf, GivesBackTheSquareOfEachCentre) {
  for (const char* locator :
       {"AA00aa", "RR99xx", "FN31pr", "JO62qm", "CN89ma", "QF56oc", "JJ00aa",
        "AR09ax", "RA90xa"}) {
    double north = 0;
    double east = 0;
    ASSERT_TRUE(grid_locator_centre(locator, &north, &east)) << locator;
    EXPECT_EQ(grid_locator_of(north, east), locator) << locator;
  }
}

}  // namespace
