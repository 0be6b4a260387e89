/*
 * Checks the line that reports the station. For each float position, station_position_line must
 * give degrees to four places with N or S and W or E, then the six-character grid locator, between
 * a fixed opening and a fixed closing.
 */
#include "run/station_position.h"

#include <gtest/gtest.h>

#include <string>

namespace roriro {

namespace {

// Longitudes are west positive, so -151.2 prints as 151.2000 E. Negative zero gives N and E, since
// -0 >= 0 is true and -0 > 0 is false, and fabs drops its sign.
TEST(StationPositionLine, SaysTheDegreesHemispheresAndLocatorTaken) {
  const struct {
    const char* why;
    float latitude;   // north positive
    float longitude;  // west positive
    const char* said;
  } rows[] = {
      {"the example station", 49.0f, 123.0f,
       "49.0000 N, 123.0000 W (grid locator CN89ma)"},
      {"a locator's centre", 41.7291667f, 72.7083333f,
       "41.7292 N, 72.7083 W (grid locator FN31pr)"},
      {"zero is north and east", 0.0f, 0.0f,
       "0.0000 N, 0.0000 E (grid locator JJ00aa)"},
      {"negative zero too, without a minus sign", -0.0f, -0.0f,
       "0.0000 N, 0.0000 E (grid locator JJ00aa)"},
      {"north pole and 180 east fall in the last square", 90.0f, -180.0f,
       "90.0000 N, 180.0000 E (grid locator RR99xx)"},
      {"south pole and 180 west in the first", -90.0f, 180.0f,
       "90.0000 S, 180.0000 W (grid locator AA00aa)"},
      {"south and east", -33.9f, -151.2f,
       "33.9000 S, 151.2000 E (grid locator QF56oc)"},
      {"tokyo", 35.7f, -139.7f, "35.7000 N, 139.7000 E (grid locator PM95uq)"},
      {"buenos aires", -34.6f, 58.4f,
       "34.6000 S, 58.4000 W (grid locator GF05tj)"},
      // The single precision values decide the fourth place: 1.00005 is
      // stored just below it, 0.00015 just above.
      {"rounding at the fourth place", 0.00005f, 1.00005f,
       "0.0000 N, 1.0000 W (grid locator IJ90la)"},
      {"rounding up at the fourth place", 12.34565f, -0.00015f,
       "12.3456 N, 0.0002 E (grid locator JK02ai)"},
      {"on a square's corner", 40.0f, 74.0f,
       "40.0000 N, 74.0000 W (grid locator FN30aa)"},
      {"just inside the next square's corner", 39.99999f, 74.00001f,
       "40.0000 N, 74.0000 W (grid locator FM29xx)"},
  };
  // The last two rows differ only below the fourth place: 40, 74 sits on FN30's corner, while
  // 39.99999, 74.00001 falls in FM29xx yet still prints as 40.0000 and 74.0000.
  for (const auto& row : rows) {
    EXPECT_EQ(station_position_line({row.latitude, row.longitude}),
              std::string("\nStation position: ") + row.said + ".\n")
        << row.why;
  }
}

}  // namespace

}  // namespace roriro
