#include "chart/message_format.h"

#include <gtest/gtest.h>

#include <string>

namespace roriro {

namespace {

TEST(FormatMessage, FillsEachPlaceInTurn) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> values;
    std::string expected;
  } rows[] = {
      {"--- %s to %s degrees ---",
       {"000", "029"},
       "--- 000 to 029 degrees ---"},
      {"%s%s", {"a", "b"}, "ab"},
      // A value may hold %s itself: it is copied, never filled in again.
      {"File %s found.", {"%s.CTY"}, "File %s.CTY found."},
      {"no places", {"unused"}, "no places"},
      {"%s km and %s", {"5000"}, "5000 km and %s"},
      {"100%", {"x"}, "100%"},
      {"", {}, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(format_message(row.pattern, row.values), row.expected)
        << row.pattern;
  }
}

}  // namespace

}  // namespace roriro
