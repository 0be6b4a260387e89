#include "heading/beam_heading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HeadingRow {
  float home_latitude;
  float home_longitude;
  const char* latitude_text;
  const char* longitude_text;
  double degrees;
  const char* text;
};

TEST(BeamHeading, MatchesTheWorkedTable) {
  const HeadingRow rows[] = {
      {49.0f, 123.0f, "35.00", "-139.00", 299.19, "299"},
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
    std::string where = std::string(row.latitude_text) + " " + row.longitude_text;
    std::optional<double> heading = beam_heading_degrees(
        row.home_latitude, row.home_longitude, row.latitude_text,
        row.longitude_text);
    ASSERT_TRUE(heading.has_value()) << where;
    EXPECT_NEAR(*heading, row.degrees, 0.01) << where;
    // Due south and due north: the constants push the azimuth cosine past
    // +-1, and the branches for that must give exactly 0, 180 or 360.
    if (row.degrees == 0.0 || row.degrees == 180.0 || row.degrees == 360.0) {
      EXPECT_EQ(*heading, row.degrees) << where;
    }
    char text[4] = "???";
    EXPECT_TRUE(write_beam_heading(row.home_latitude, row.home_longitude,
                                   row.latitude_text, row.longitude_text,
                                   text))
        << where;
    EXPECT_EQ(std::string(text), row.text) << where;
  }
}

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
  EXPECT_EQ(beam_heading_degrees(49.0f, 123.0f, "35.0000-139.00", "-139.00"),
            beam_heading_degrees(49.0f, 123.0f, "35.00", "-139.00"));
  EXPECT_EQ(beam_heading_degrees(49.0f, 123.0f, "+35.00 ", "-139.00\n"),
            beam_heading_degrees(49.0f, 123.0f, "35.00", "-139.00"));
  EXPECT_EQ(beam_heading_degrees(0.0f, 0.0f, "10.0", "abc"),
            beam_heading_degrees(0.0f, 0.0f, "10.0", "0"));
}

TEST(BeamHeading, DegenerateGeometryGivesNoHeading) {
  const struct {
    float home_latitude;
    float home_longitude;
    const char* latitude_text;
    const char* longitude_text;
  } rows[] = {
      {0.0f, 0.0f, "0.0", "0.0"},           // the station itself: k is 1
      {49.0f, 123.0f, "49.0", "123.0"},     // the same, k rounds below 1
      {-33.5f, -151.25f, "-33.5", "-151.25"},
      {0.0f, 0.0f, "1e999", "0"},           // a text beyond any double
      {0.0f, 0.0f, "0", "-1e999"},
  };
  for (const auto& row : rows) {
    char text[4] = "abc";
    EXPECT_FALSE(beam_heading_degrees(row.home_latitude, row.home_longitude,
                                      row.latitude_text, row.longitude_text)
                     .has_value())
        << row.latitude_text << " " << row.longitude_text;
    EXPECT_FALSE(write_beam_heading(row.home_latitude, row.home_longitude,
                                    row.latitude_text, row.longitude_text,
                                    text));
    EXPECT_EQ(std::string(text), "abc");
  }
}

}  // namespace
