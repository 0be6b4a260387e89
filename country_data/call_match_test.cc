#include "country_data/call_match.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/chart_countries.h"

namespace roriro {

namespace {

// The location file the build makes from Debian's cty.dat.
const PrefixTable& made_table() {
  static PrefixTable table = [] {
    PrefixTable loaded;
    FileError error;
    EXPECT_EQ(load_prefix_table(RORIRO_MADE_LOCATION_FILE, &loaded, &error),
              LoadResult::kLoaded)
        << error.reason;
    return loaded;
  }();
  return table;
}

TEST(CallMatch, FindsTheCountryOfHeardCalls) {
  const struct {
    const char* call;
    const char* country;
    const char* prefix;
  } rows[] = {
      {"JA1ABC", "Japan", "JA"},
      {"ja1abc", "Japan", "JA"},
      {"Kh6aBc", "Hawaii", "KH6"},
      // The longest prefix wins: K, KH and KH6 all begin the call.
      {"KH6ABC", "Hawaii", "KH6"},
      {"W1ABC", "United States of Am", "W"},
      {"W6ABC", "United States of Am", "W6"},
      {"VE2ABC", "Canada", "VE2"},
      {"4U1UN", "United Nations HQ", "4U1U"},
      // Portable, the country's prefix before or after the home call.
      {"KH6/W1ABC", "Hawaii", "KH6"},
      {"W1ABC/KH6", "Hawaii", "KH6"},
      {"kh6/w1abc/p", "Hawaii", "KH6"},
      {"W1ABC/KH6/QRP", "Hawaii", "KH6"},
      {"EA8/DL1ABC", "Canary Islands", "EA8"},
      {"DL1ABC/EA8", "Canary Islands", "EA8"},
      // A part before the slash that is a prefix, though it reads like a
      // suffix after one.
      {"M/W1ABC", "England", "M"},
      // The usual suffixes name no country.
      {"G3ABC/P", "England", "G"},
      {"G3ABC/M", "England", "G"},
      {"G3ABC/MM", "England", "G"},
      {"G3ABC/AM", "England", "G"},
      {"G3ABC/QRP", "England", "G"},
      {"G3ABC/A", "England", "G"},
      {"W1ABC/7", "United States of Am", "W"},
      {"2E0ABC/p", "England", "2E"},
      // Neither part a prefix of its own: the part before it counts.
      {"DL1ABC/W1XYZ", "Fed. Rep. of German", "DL"},
      // The location file holds prefixes only: a call that cty.dat lists
      // as an exact-call exception goes by its prefix.
      {"3D2AG/P", "Fiji", "3D2"},
  };
  for (const auto& row : rows) {
    CallMatch match = match_call(made_table(), row.call);
    ASSERT_GE(match.entry, 0) << row.call;
    EXPECT_EQ(match.prefix, row.prefix) << row.call;
    EXPECT_EQ(entry_country(entry_text(made_table(),
                                       static_cast<std::size_t>(match.entry)))
                  .name,
              row.country)
        << row.call;
  }
}

TEST(CallMatch, NoPrefixMatches) {
  for (const char* call : {"QQ1ABC", "1", "/", "//P", "", "Q/W1ABC"}) {
    CallMatch match = match_call(made_table(), call);
    EXPECT_EQ(match.entry, -1) << call;
    EXPECT_EQ(match.prefix, "") << call;
  }
}

}  // namespace

}  // namespace roriro
