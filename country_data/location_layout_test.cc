#include "country_data/location_layout.h"

#include <gtest/gtest.h>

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
    std::string entry = location_entry(row.name, row.prefix);
    EXPECT_EQ(entry, row.expected) << row.name;
    // The columns the location file is read by.
    EXPECT_EQ(entry.substr(31, 7).find_first_not_of(' '), 0u) << row.name;
    EXPECT_EQ(entry.size(), 54u) << row.name;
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
