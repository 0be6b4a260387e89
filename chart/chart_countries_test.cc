/*
 * Builds small location tables from padded entries and checks how chart_countries groups them and
 * which position texts it reads. The first test pins the merging rules and the order of first
 * appearance; the second runs one entry for each position text.
 */
#include "chart/chart_countries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

// Pads with blanks up to width but never cuts a longer text, so an overlong field would shift
// everything after it.
std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// A location-file entry: name field, the prefix field at 31, and the
// position text from 38.
std::string entry(const std::string& name_field, const std::string& prefix,
                  const std::string& position) {
  // The position text is appended unpadded, so an empty one ends the entry at the end of the
  // prefix field.
  return padded(name_field, kEntryPrefixOffset) +
         padded(prefix, kPrefixFieldWidth) + position;
}

TEST(ChartCountries, MergesEntriesWithTheSameNameFieldAndPosition) {
  // The second Tunisia entry writes its numbers as "+35.40" and "-9.320" yet reads to the same
  // values, so it joins the first; both Rotuma entries merge the same way, while the two Nowhere
  // entries merge by their identical unreadable text.
  PrefixTable table = table_of({
      "! a comment is never an entry",
      entry("Tunisia (xxx):", "3V", " 35.40   -9.32"),
      entry("Canada (xxx):", "VE", " 44.35   78.75"),
      "",
      entry("Tunisia (xxx):", "TS", "+35.40   -9.320"),
      entry("Rotuma Island (xxx):", "3D2/r", "-12.4800-177.08"),
      entry("Rotuma Island (xxx):", "3D2AG/P", " -12.48 -177.08"),
      "                                                 ",
      entry("Canada (xxx):", "VY1", " 60.00  135.00"),
      entry("Canada (xxx):", "VO1", " 44.35   78.75"),
      entry("Tunisia:", "3V8", " 35.40   -9.32"),
      entry("Nowhere (xxx):", "XX", " north   south"),
      entry("Nowhere (xxx):", "XY", " north   south"),
      entry("Halfway (xxx):", "HW", " 10.00"),
      entry("Nameless (xxx):", "", " 10.00   20.00"),
  });
  std::vector<ChartCountry> countries = chart_countries(table);
  const struct {
    std::string name;
    std::vector<std::string> prefixes;
    bool position_read;
    double latitude, longitude_west;
  } expected[] = {
      {"Tunisia", {"3V", "TS"}, true, 35.40, -9.32},
      {"Canada", {"VE", "VO1"}, true, 44.35, 78.75},
      {"Rotuma Island", {"3D2/r", "3D2AG/P"}, true, -12.48, -177.08},
      // Another position is another country, even under the same name.
      {"Canada", {"VY1"}, true, 60.00, 135.00},
      // So is another name field, even one that gives the same name.
      {"Tunisia:", {"3V8"}, true, 35.40, -9.32},
      {"Nowhere", {"XX", "XY"}, false, 0, 0},
      // No number in the longitude text: a zero would be a wrong position.
      {"Halfway", {"HW"}, false, 0, 0},
      {"Nameless", {}, true, 10.00, 20.00},
  };
  // Asserting the count first keeps the indexed loop below from reading past either array.
  ASSERT_EQ(countries.size(), std::size(expected));
  for (std::size_t i = 0; i < countries.size(); ++i) {
    EXPECT_EQ(countries[i].name, expected[i].name) << i;
    EXPECT_EQ(countries[i].prefixes, expected[i].prefixes) << i;
    // An assertion rather than an expectation, since the checks below dereference the position.
    ASSERT_EQ(countries[i].position.has_value(), expected[i].position_read)
        << i;
    if (!countries[i].position) continue;
    EXPECT_EQ(countries[i].position->latitude, expected[i].latitude) << i;
    EXPECT_EQ(countries[i].position->longitude_west, expected[i].longitude_west)
        << i;
  }
}

// The rows pin the reading rules: exponents are accepted and a trailing character after a number
// is ignored, exactly 90 and 180 degrees of either sign are read, while a value past them, one
// overflowing like 1e999, a missing longitude or a lone dot reads as no position.
TEST(ChartCountries, ReadsPositionsAsTheCountryFileRewriteDoes) {
  const struct {
    std::string position;  // from offset 38
    bool read;
    double latitude, longitude_west;
  } rows[] = {
      {"  41.90  -12.43", true, 41.90, -12.43},
      {"-12.4800-177.08", true, -12.48, -177.08},
      {"   1e1    2E-1x", true, 10, 0.2},
      {"    0.0     -0", true, 0, 0},
      {"   35.0", false, 0, 0},
      {"       .   12.0", false, 0, 0},
      {"   90.00 -180.00", true, 90, -180},
      {"  -90.00  180.00", true, -90, 180},
      {"   1e999   12.0", false, 0, 0},  // no place on earth
      {"   95.00   12.0", false, 0, 0},
      {"  -90.01   12.0", false, 0, 0},
      {"   12.00  180.01", false, 0, 0},
      {"   12.00 -500", false, 0, 0},
      {"   9e9     12.0", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& row : rows) {
    PrefixTable table =
        table_of({entry("Somewhere (xxx):", "SW", row.position)});
    std::vector<ChartCountry> countries = chart_countries(table);
    // Each row's entry has a name and prefix, so it is never blank and yields exactly one country
    // even when its position is not read.
    ASSERT_EQ(countries.size(), 1u) << row.position;
    ASSERT_EQ(countries[0].position.has_value(), row.read) << row.position;
    if (!row.read) continue;
    EXPECT_EQ(countries[0].position->latitude, row.latitude) << row.position;
    EXPECT_EQ(countries[0].position->longitude_west, row.longitude_west)
        << row.position;
  }
}

}  // namespace

}  // namespace roriro
