/*
 * Tests beam_heading_degrees, write_beam_heading and write_heading_text against fixed tables:
 * worked headings, routes across the 180th meridian, a comparison with great_circle over every
 * entry of the location file, the station's float precision, half-to-even text rounding, tolerant
 * reading of coordinate texts, positions on the globe's edge, and the two refusals kNoPosition and
 * kNoHeading. Most rows are checked twice: as a number within 0.01 degree, and as the
 * three-character text written into a four-byte buffer. Station longitudes are west positive, as
 * in Position, so {49, 123} to "35.00", "-139.00" runs west-positive 123 to east 139.
 */
#include "heading/beam_heading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "heading/decimal_number.h"
#include "heading/great_circle.h"

namespace roriro {

namespace {

// One worked case: the station as floats, the destination as the texts read from the file, and the
// expected heading with its three-character text.
struct HeadingRow {
  float station_latitude;
  float station_longitude;
  const char* latitude_text;
  const char* longitude_text;
  double degrees;
  const char* text;
};

// The expected values are what this heading arithmetic gives, not the exact bearing: from 0, 0 to
// 90 east great_circle gives exactly 90, while this table expects 89.53 and the text "090".
TEST(BeamHeading, MatchesTheWorkedTable) {
  const HeadingRow rows[] = {
      {49.0f, 123.0f, "35.00", "-139.00", 300.36, "300"},
      {49.0f, 123.0f, "51.50", "0.10", 33.58, "034"},
      {49.0f, 123.0f, "-34.00", "58.00", 129.21, "129"},
      {0.0f, 0.0f, "0.0", "-90.0", 89.53, "090"},
      {0.0f, 0.0f, "0.0", "90.0", 270.47, "270"},
      {0.0f, 0.0f, "10.0", "0.0", 0.0, "000"},
      {0.0f, 0.0f, "-10.0", "0.0", 180.0, "180"},
      {45.0f, 90.0f, "30.0", "90.0", 180.0, "180"},
      {45.0f, 90.0f, "60.0", "90.01", 360.0, "360"},
      {40.0f, 75.0f, "40.0", "74.0", 89.21, "089"},
  };
  for (const HeadingRow& row : rows) {
    // Labels each failure with the destination texts, so a failing row can be found in the table.
    std::string where = std::string(row.latitude_text) + " " + row.longitude_text;
    std::optional<double> heading =
        beam_heading_degrees({row.station_latitude, row.station_longitude},
                             row.latitude_text, row.longitude_text);
    // ASSERT rather than EXPECT, because the lines after it dereference the optional.
    ASSERT_TRUE(heading.has_value()) << where;
    EXPECT_NEAR(*heading, row.degrees, 0.01) << where;
    // Due south and due north: the constants push the azimuth cosine past
    // +-1, and the branches for that must give exactly 0, 180 or 360.
    if (row.degrees == 0.0 || row.degrees == 180.0 || row.degrees == 360.0) {
      EXPECT_EQ(*heading, row.degrees) << where;
    }
    // Three characters plus the terminator; the buffer starts as a terminated text so
    // std::string(text) always reads something defined.
    char text[4] = "???";
    EXPECT_EQ(write_beam_heading({row.station_latitude, row.station_longitude},
                                 row.latitude_text, row.longitude_text, text),
              BeamHeadingResult::kWritten)
        << where;
    // The text rounds to the nearest degree and keeps three digits: 33.58 gives "034", 89.53 gives
    // "090", and 360.0 stays "360" rather than folding to "000".
    EXPECT_EQ(std::string(text), row.text) << where;
  }
}

// Stations either side of the 180th meridian, and longitude differences of
// exactly 180 and 360 degrees. With 57 degrees to the radian a difference
// past 180 degrees taken as it stands points elsewhere: Suva to Tonga came
// out 126, a neighbour just across the meridian 270 instead of 090.
TEST(BeamHeading, TakesTheShortWayRoundTheGlobe) {
  // Each row carries a name in why, which is printed when that row fails.
  const struct {
    const char* why;
    float station_latitude;
    float station_longitude;
    const char* latitude_text;
    const char* longitude_text;
    double degrees;
    const char* text;
  } rows[] = {
      {"Suva to Wallis & Futuna", -18.14f, -178.44f, "-13.30", "176.20",
       47.33, "047"},
      {"Suva to Tonga", -18.14f, -178.44f, "-21.22", "175.13", 117.44, "117"},
      {"16 S 179.9 W to Fiji", -16.0f, 179.9f, "-17.78", "-177.92", 229.87,
       "230"},
      {"Tonga to Fiji", -21.14f, 175.2f, "-17.78", "-177.92", 296.54, "297"},
      {"Samoa to Fiji", -13.83f, 171.76f, "-17.78", "-177.92", 247.52, "248"},
      {"Samoa to New Zealand", -13.83f, 171.76f, "-39.03", "-174.47", 203.97,
       "204"},
      {"Wellington to Samoa", -41.29f, -174.78f, "-13.93", "171.70", 27.05,
       "027"},
      {"Wellington to the South Cook Islands", -41.29f, -174.78f, "-21.90",
       "157.93", 57.92, "058"},
      {"Kamchatka to Hawaii", 53.02f, -158.65f, "21.12", "157.48", 115.68,
       "116"},
      {"Kamchatka to Adak", 53.02f, -158.65f, "51.88", "176.66", 83.92, "084"},
      {"Adak to Kamchatka", 51.88f, 176.66f, "53.02", "-158.65", 284.61, "285"},
      {"Adak to Tokyo", 51.88f, 176.66f, "35.68", "-139.69", 260.25, "260"},
      {"just west of the meridian, east across it", 0.0f, -179.95f, "0",
       "179.95", 89.53, "090"},
      {"just east of the meridian, west across it", 0.0f, 179.95f, "0",
       "-179.95", 270.47, "270"},
      {"difference of -180: over the pole", 45.0f, 0.0f, "45", "180", 0.65,
       "001"},
      {"difference of 180: over the pole", 45.0f, 0.0f, "45", "-180", 359.35,
       "359"},
      {"difference of 360: due north", 10.0f, 180.0f, "20", "-180", 0.0,
       "000"},
      {"difference of -360: due south", 20.0f, -180.0f, "10", "180", 180.0,
       "180"},
  };
  // In the last two rows the station and the destination stand on the same meridian, named once as
  // 180 and once as -180. From 10, 180 to 20, -180 the heading must therefore be due north (0),
  // and with the points the other way round due south (180).
  for (const auto& row : rows) {
    std::optional<double> heading =
        beam_heading_degrees({row.station_latitude, row.station_longitude},
                             row.latitude_text, row.longitude_text);
    ASSERT_TRUE(heading.has_value()) << row.why;
    EXPECT_NEAR(*heading, row.degrees, 0.01) << row.why;
    char text[4] = "???";
    EXPECT_EQ(write_beam_heading({row.station_latitude, row.station_longitude},
                                 row.latitude_text, row.longitude_text, text),
              BeamHeadingResult::kWritten)
        << row.why;
    EXPECT_EQ(std::string(text), row.text) << row.why;
  }
}

// The exact great-circle heading, for comparison: the historic constants
// may move a heading by a degree or two, never more.
double degrees_apart(double heading, double exact) {
  // The raw difference can be anywhere up to 360.
  double apart = std::fabs(heading - exact);
  // Folds the difference across north: 359.35 and 0.65 are 358.7 apart raw, but 1.3 apart once
  // folded.
  return apart > 180 ? 360 - apart : apart;
}

// Compares every usable entry of the location file with the exact great-circle heading, from
// stations on both sides of the 180th meridian, and allows at most 3 degrees.
TEST(BeamHeading, StaysNearTheExactHeadingFromEitherSideOfTheMeridian) {
  const struct {
    const char* station;
    float latitude;
    float longitude;
  } stations[] = {
      {"Suva", -18.14f, -178.44f},      {"Nuku'alofa", -21.14f, 175.2f},
      {"Apia", -13.83f, 171.76f},       {"Wellington", -41.29f, -174.78f},
      {"Petropavlovsk", 53.02f, -158.65f}, {"Adak", 51.88f, 176.66f},
      {"Attu", 52.9f, -172.9f},         {"16 S 179.9 W", -16.0f, 179.9f},
  };
  // The file is read in binary mode and a trailing '\r' is dropped, so a file with CRLF line ends
  // reads the same as one with LF.
  std::ifstream file(RORIRO_TESTDATA "/RORIRO.PRE", std::ios::binary);
  ASSERT_TRUE(file.is_open());
  std::vector<std::string> entries;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines starting with '!' are skipped. Only lines longer than 46 characters are kept, so
    // substr(46) below always holds at least one longitude character.
    if (line.size() > 46 && line[0] != '!') entries.push_back(line);
  }
  // A missing or truncated file fails here instead of letting the loops below pass with nothing
  // compared.
  ASSERT_GT(entries.size(), 300u);
  for (const auto& station : stations) {
    int compared = 0;
    for (const std::string& entry : entries) {
      // The latitude is read from columns 38 to 45; the longitude runs from column 46 to the
      // line's end.
      std::string latitude = entry.substr(38, 8);
      std::string longitude = entry.substr(46);
      GreatCircle exact = great_circle(
          {as_typed(station.latitude), as_typed(station.longitude)},
          {read_coordinate_text(latitude), read_coordinate_text(longitude)});
      // Skips the station itself, its antipode, and every entry 16000 km or farther away.
      if (!exact.has_heading || exact.distance_km >= 16000) continue;
      std::optional<double> heading = beam_heading_degrees(
          {station.latitude, station.longitude}, latitude, longitude);
      ASSERT_TRUE(heading.has_value()) << station.station << ": " << entry;
      EXPECT_LE(degrees_apart(*heading, exact.heading), 3.0)
          << station.station << ": " << entry;
      ++compared;
    }
    // Makes sure the skips leave enough entries for the comparison to mean something.
    EXPECT_GT(compared, 200) << station.station;
  }
}

TEST(BeamHeading, TakesTheStationAtSinglePrecision) {
  // 36.4 and 36.4f differ in the eighth digit; the heading must come from
  // the float whichever the caller holds.
  const Position typed{36.4, 139.7};
  // These hold the float values widened to double, while typed holds the nearest doubles.
  const Position read{36.4f, 139.7f};
  // If the two positions were equal, the comparison below would prove nothing.
  ASSERT_NE(typed.latitude, read.latitude);
  EXPECT_EQ(beam_heading_degrees(typed, "35.00", "-139.00"),
            beam_heading_degrees(read, "35.00", "-139.00"));
}

// Half-way values go to the even degree: 44.5 gives "044", 45.5 "046", 0.5 "000", 1.5 "002". Small
// negatives such as -0.0003 and -0.5 come out as "000", never with a sign. Values just past 360
// give "360".
TEST(HeadingText, RoundsHalfToEvenAndKeepsThreeDigits) {
  const struct {
    double heading;
    const char* text;
  } rows[] = {
      {0.4, "000"},   {5.3, "005"},   {9.6, "010"},    {45.5, "046"},
      {44.5, "044"},  {99.5, "100"},  {359.6, "360"},  {-0.0003, "000"},
      {-0.5, "000"},  {360.0004, "360"}, {0.5, "000"}, {1.5, "002"},
  };
  for (const auto& row : rows) {
    char text[4] = "???";
    write_heading_text(row.heading, text);
    EXPECT_EQ(std::string(text), row.text) << row.heading;
  }
}

TEST(BeamHeading, CoordinateTextsReadOnlyTheirNumber) {
  // A latitude filling its columns runs straight into the longitude sign;
  // a text with no number reads as 0.
  EXPECT_EQ(beam_heading_degrees({49.0f, 123.0f}, "35.0000-139.00", "-139.00"),
            beam_heading_degrees({49.0f, 123.0f}, "35.00", "-139.00"));
  // A leading '+' and trailing white space or a newline change nothing.
  EXPECT_EQ(beam_heading_degrees({49.0f, 123.0f}, "+35.00 ", "-139.00\n"),
            beam_heading_degrees({49.0f, 123.0f}, "35.00", "-139.00"));
  // ',' is not a decimal point, so the number ends before it and "35,5" reads as 35.
  EXPECT_EQ(beam_heading_degrees({49.0f, 123.0f}, "35,5", "-139.00"),
            beam_heading_degrees({49.0f, 123.0f}, "35", "-139.00"));
}

// The range limits are inclusive: latitudes of exactly +-90 and longitudes of exactly +-180 give a
// heading, and " -0" reads past its leading blank.
TEST(BeamHeading, PositionsOnTheGlobeEdgeAreUsable) {
  const struct {
    const char* latitude_text;
    const char* longitude_text;
    const char* text;
  } rows[] = {
      {"90", "0", "000"},     {"-90", "0", "179"},
      {"0", "180", "271"},    {"0", "-180", "271"},  // one point, two names
      {" -0", "+0.5", "090"},
  };
  for (const auto& row : rows) {
    char text[4] = "???";
    EXPECT_EQ(write_beam_heading({10.0f, 90.0f}, row.latitude_text,
                                 row.longitude_text, text),
              BeamHeadingResult::kWritten)
        << row.latitude_text << " " << row.longitude_text;
    EXPECT_EQ(std::string(text), row.text)
        << row.latitude_text << " " << row.longitude_text;
  }
}

// The limits are exclusive one step further out: 90.01 and -95 fail as latitudes, and 180.5 and
// -181 as longitudes. "1e999" reads as infinity, which lies past any limit.
TEST(BeamHeading, EntriesWithoutAUsablePositionGiveNone) {
  const struct {
    const char* why;
    const char* latitude_text;
    const char* longitude_text;
  } rows[] = {
      {"blank latitude", "", "-139.00"},
      {"blank longitude", "35.00", "        "},
      {"latitude without a number", "N35", "-139.00"},
      {"longitude without a number", "35.00", "abc"},
      {"a sign alone", "-", "-139.00"},
      {"latitude past 90", "90.01", "-139.00"},
      {"latitude past -90", "-95", "-139.00"},
      {"longitude past 180", "35.00", "180.5"},
      {"longitude past -180", "35.00", "-181"},
      {"infinite latitude", "1e999", "0"},
      {"infinite longitude", "0", "-1e999"},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(beam_heading_degrees({49.0f, 123.0f}, row.latitude_text,
                                      row.longitude_text)
                     .has_value())
        << row.why;
    // The buffer must come back untouched: a refusal writes nothing into it.
    char text[4] = "abc";
    EXPECT_EQ(write_beam_heading({49.0f, 123.0f}, row.latitude_text,
                                 row.longitude_text, text),
              BeamHeadingResult::kNoPosition)
        << row.why;
    EXPECT_EQ(std::string(text), "abc") << row.why;
  }
}

// Positions that coincide with the station, however their longitudes are named, give kNoHeading
// and leave the text untouched. No row here holds an antipode.
TEST(BeamHeading, DegenerateGeometryGivesNoHeading) {
  const struct {
    float station_latitude;
    float station_longitude;
    const char* latitude_text;
    const char* longitude_text;
  } rows[] = {
      {0.0f, 0.0f, "0.0", "0.0"},           // the station itself: k is 1
      {49.0f, 123.0f, "49.0", "123.0"},     // the same, k rounds below 1
      {-33.5f, -151.25f, "-33.5", "-151.25"},
      {10.0f, 180.0f, "10", "-180"},        // 180 W and 180 E: one point
      {-45.0f, -180.0f, "-45", "180"},
  };
  for (const auto& row : rows) {
    char text[4] = "abc";
    EXPECT_FALSE(
        beam_heading_degrees({row.station_latitude, row.station_longitude},
                             row.latitude_text, row.longitude_text)
            .has_value())
        << row.latitude_text << " " << row.longitude_text;
    EXPECT_EQ(write_beam_heading({row.station_latitude, row.station_longitude},
                                 row.latitude_text, row.longitude_text, text),
              BeamHeadingResult::kNoHeading)
        << row.latitude_text << " " << row.longitude_text;
    EXPECT_EQ(std::string(text), "abc");
  }
}

}  // namespace

}  // namespace roriro
