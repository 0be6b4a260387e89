#include "country_data/location_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace roriro {

namespace {

TEST(LocationEntry, PutsEachFieldInItsColumns) {
  const struct {
    const char* name;
    CtyPrefix prefix;
    const char* expected;
  } rows[] = {
      {"Fiji",
       {"3D2", "32", "-17.78", "-177.92"},
       "Fiji (xxx):                32  3D2      -17.78 -177.92"},
      // The name is cut to 19 characters; a one-digit zone and short
      // numbers are right-aligned.
      {"Sov Mil Order of Malta",
       {"1A", "5", "1.9", "2"},
       "Sov Mil Order of Ma (xxx):  5  1A          1.9       2"},
      // A full prefix field and full number columns touch.
      {"X",
       {"3D2ABCD", "40", "-12.4800", "-177.080"},
       "X (xxx):                   40  3D2ABCD-12.4800-177.080"},
  };
  for (const auto& row : rows) {
    std::string entry = entry_for_prefix(row.name, row.prefix);
    EXPECT_EQ(entry, row.expected) << row.name;
    // The columns the location file is read by.
    EXPECT_EQ(entry.substr(31, 7).find_first_not_of(' '), 0u) << row.name;
    EXPECT_EQ(entry.size(), 54u) << row.name;
  }
}

TEST(LocationEntry, WritesTheFieldsWhereTheyAreRead) {
  // Long texts shift nothing they do not own: a full prefix field touches
  // the latitude, and the longitude runs on.
  std::string entry = location_entry("Japan (xxx):", "25", "JA1ABCD",
                                     "-35.0000", "-139.0000001");
  EXPECT_EQ(entry,
            "Japan (xxx):               25  JA1ABCD-35.0000-139.0000001");
  PrefixField field = prefix_field_at(entry, kEntryPrefixOffset);
  EXPECT_EQ(std::string(field.data(), field.size()), "JA1ABCD");
  CoordinateTexts texts = coordinate_texts(entry);
  EXPECT_EQ(texts.latitude, "-35.0000-139.0000001");
  EXPECT_EQ(texts.longitude, "-139.0000001");
  std::optional<Position> position = entry_position(entry);
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->latitude, -35.0);
  EXPECT_EQ(position->longitude_west, -139.0000001);
  EXPECT_EQ(country_name(entry), "Japan");
}

TEST(EntryPosition, ReadsEachCoordinateFromItsOwnColumns) {
  const struct {
    const char* why;
    std::string entry;
    std::optional<double> latitude;
  } rows[] = {
      {"both", location_entry("A (xxx):", "1", "A", "35.00", "-139.00"), 35},
      // The latitude's text runs on to the line end, so without a number in
      // its own columns it would read the longitude.
      {"blank latitude", location_entry("A (xxx):", "1", "A", "", "35.00"),
       std::nullopt},
      {"blank longitude", location_entry("A (xxx):", "1", "A", "35.00", ""),
       std::nullopt},
      {"latitude in its last column",
       location_entry("A (xxx):", "1", "A", "5", "35.00"), 5},
      {"entry ends in the latitude's columns",
       location_entry("A (xxx):", "1", "A", "", "").substr(0, 40),
       std::nullopt},
      {"entry ends before the latitude", "A (xxx):", std::nullopt},
      {"off the globe", location_entry("A (xxx):", "1", "A", "90.5", "0"),
       std::nullopt},
  };
  for (const auto& row : rows) {
    std::optional<Position> position = entry_position(row.entry);
    EXPECT_EQ(position.has_value(), row.latitude.has_value()) << row.why;
    if (position && row.latitude) {
      EXPECT_EQ(position->latitude, *row.latitude) << row.why;
    }
  }
}

TEST(CountryName, TakesThePlaceholderAndItsColonOut) {
  const struct {
    std::string entry;
    const char* name;
  } rows[] = {
      {"Japan (xxx):              25  JA", "Japan"},
      {"Korea (South) (xxx):", "Korea (South)"},
      {"No placeholder:", "No placeholder:"},
      {"(xxx) before the name", "before the name"},
      // Only the name field counts, so a placeholder past it stays.
      {"Twenty-six characters long(xxx)", "Twenty-six characters long"},
      {"\tTab (xxx):", "Tab"},
      {"", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(country_name(row.entry), row.name) << row.entry;
  }
}

TEST(LocationFileText, NamesTheSourceAndListsEveryPrefixWithCrLf) {
  CtyData data;
  data.countries = {
      {"Fiji", {{"3D2", "32", "-17.78", "-177.92"}, {"3D5", "31", "1", "2"}}},
      {"Monaco", {{"3A", "14", "43.73", "-7.40"}}},
  };
  const std::string kHead =
      "! RORIRO.PRE - reference latitude (north +) and longitude (west +) "
      "per prefix\r\n";
  const std::string kEntries =
      "!Name (xxx):              CQ   Prefix  Lat     Lon\r\n"
      "Fiji (xxx):                32  3D2      -17.78 -177.92\r\n"
      "Fiji (xxx):                31  3D5           1       2\r\n"
      "Monaco (xxx):              14  3A        43.73   -7.40\r\n";
  EXPECT_EQ(location_file_text(data, "cty.dat"),
            kHead + "! Made by roriro --make-pre from cty.dat\r\n" + kEntries);
  data.version = "20230502";
  EXPECT_EQ(location_file_text(data, "cty.dat"),
            kHead +
                "! Made by roriro --make-pre from cty.dat version "
                "20230502\r\n" +
                kEntries);
  EXPECT_EQ(location_entry_count(data), 3u);
}

TEST(LocationFileText, WritesOddBytesOfTheSourceNameAsQuestionMarks) {
  CtyData data;
  data.countries = {{"Fiji", {{"3D2", "32", "-17.78", "-177.92"}}}};
  const struct {
    std::string source_name;
    std::string made_by;
  } rows[] = {
      {"cty.dat", "cty.dat"},
      {"cty 2023-05 (full)~.dat", "cty 2023-05 (full)~.dat"},
      // A line break in the name would end the comment line and make the
      // rest of the name an entry.
      {"x\ny.dat", "x?y.dat"},
      {"x\r\ny.dat", "x??y.dat"},
      {std::string("a\0b\tc\x1A\x7F.dat", 11), "a?b?c??.dat"},
      // Bytes beyond ASCII: "\xC3\xA9" is an e with an acute accent.
      {"caf\xC3\xA9.dat", "caf??.dat"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(location_file_text(data, row.source_name),
              "! RORIRO.PRE - reference latitude (north +) and longitude "
              "(west +) per prefix\r\n! Made by roriro --make-pre from " +
                  row.made_by +
                  "\r\n!Name (xxx):              CQ   Prefix  Lat     Lon\r\n"
                  "Fiji (xxx):                32  3D2      -17.78 -177.92\r\n")
        << row.source_name;
  }
}

}  // namespace

}  // namespace roriro
