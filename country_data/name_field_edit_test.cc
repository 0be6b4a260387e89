/*
 * Checks edit_name_field and reset_old_program_name on 26-character name fields held in
 * std::string. Each test compares the returned value and the edited text with the expected ones.
 * Rows carry a description or their own text, so a failing row is named in the message.
 */
#include "country_data/name_field_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace roriro {

namespace {

// Names padded to the 26-character field, so rows read like the file.
std::string field(const std::string& text) {
  // resize also cuts a longer text down to 26, so every field has the width that the span and the
  // size check expect.
  std::string padded = text;
  padded.resize(26, ' ');
  return padded;
}

// The span covers kNameFieldWidth characters from the string's start, so the string must hold at
// least that many; field() supplies 26.
NameField whole(std::string* name_field) {
  return NameField(name_field->data(), kNameFieldWidth);
}

// The entry's own name field has "(xxx)" with its digits at offset 19, the value expected whenever
// the field has no usable colon.
const std::string kEntry =
    "Long Country Name (xxx):  15  XX        41.90  -12.43";

TEST(EditNameField, PlacesTheHeadingForEachCase) {
  // A colon at offset c up to 19 gains " (xxx):" with the digits at c + 2 (Canada's colon at 6
  // gives 8). At 20 only "(xxx):" fits, giving 21 and filling all 26 characters. Past 20, the
  // entry's field replaces it. A "(...)" that is not a heading, or one after the colon, does not
  // count. An existing heading is found by its first "):", even "(x)" in "St (x):", whose digits
  // are taken at 2.
  const struct {
    const char* why;
    std::string before;
    std::string after;
    long heading;
  } rows[] = {
      {"colon below 20", field("Canada:"), field("Canada (xxx):"), 8},
      {"colon at 0", field(":"), field(" (xxx):"), 2},
      {"colon at 19", field("Nineteen characters:"),
       field("Nineteen characters (xxx):"), 21},
      {"colon at 20", field("Twenty characters ab:"),
       "Twenty characters ab(xxx):", 21},
      {"colon past 20", field("Twenty-one characters:"),
       field("Long Country Name (xxx):"), 19},
      {"no colon", field("No colon at all"), field("Long Country Name (xxx):"),
       19},
      {"existing heading", field("Canada (123):"), field("Canada (123):"), 8},
      {"existing heading, long name",
       "Twenty characters ab(045):", "Twenty characters ab(045):", 21},
      {"text after the colon is cut", field("Japan: old text"),
       field("Japan (xxx):"), 7},
      {"first colon wins", field("A:B:"), field("A (xxx):"), 3},
      {"'(' without a heading", field("Korea (South):"),
       field("Korea (South) (xxx):"), 15},
      {"'(' after the colon is cut", field("Japan: (old)"),
       field("Japan (xxx):"), 7},
      {"existing heading uses the first '):'",
       field("St (x): Ab (123):"), field("St (x): Ab (123):"), 2},
  };
  for (const auto& row : rows) {
    std::string name_field = row.before;
    EXPECT_EQ(edit_name_field(whole(&name_field), kEntry), row.heading) << row.why;
    EXPECT_EQ(name_field, row.after) << row.why;
    ASSERT_EQ(name_field.size(), 26u) << row.why;
  }
}

TEST(EditNameField, HeadingNeverLandsBeforeTheField) {
  // "):" at offset 1 would put the digits at offset -2.
  std::string name_field = field("X): (123):");
  // The "):" at 1 is passed over, and the next one, at 8, gives 5; the field stays as it was.
  EXPECT_EQ(edit_name_field(whole(&name_field), kEntry), 5);
  EXPECT_EQ(name_field, field("X): (123):"));
}

TEST(EditNameField, EntryWithoutPlaceholderLeavesTheFieldAlone) {
  std::string name_field = field("No colon at all");
  // This entry has no "(xxx)" to fall back on.
  EXPECT_EQ(edit_name_field(whole(&name_field), "Somewhere:                 15  XX"), -1);
  EXPECT_EQ(name_field, field("No colon at all"));
}

TEST(EditNameField, ShortEntryIsPaddedToTheFieldWidth) {
  std::string name_field = field("No colon at all");
  // The 11-character entry is padded with blanks to 26, and its digits sit at 6.
  EXPECT_EQ(edit_name_field(whole(&name_field), "Tiny (xxx):"), 6);
  EXPECT_EQ(name_field, field("Tiny (xxx):"));
}

// A name matches on the field's leading characters alone. In the Chinatown row, "China" matches,
// and the seven characters after it become ':' and six blanks, so "land (1):xyz" stays. A field
// with no heading, like "Canada:", still returns true.
TEST(ResetOldProgramName, RemovesTheHeadingOfTheFiveNames) {
  const struct {
    std::string before;
    std::string after;
  } rows[] = {
      {field("Canada (123):"), field("Canada:")},
      {field("Asiatic Russia (045):"), field("Asiatic Russia:")},
      {field("China (310):"), field("China:")},
      {field("Australia (250):"), field("Australia:")},
      {field("United States (088):"), field("United States:")},
      {field("Canada:"), field("Canada:")},
      {field("Chinatown Island (1):xyz"), field("China:      land (1):xyz")},
  };
  for (const auto& row : rows) {
    std::string name_field = row.before;
    EXPECT_TRUE(reset_old_program_name(whole(&name_field))) << row.before;
    EXPECT_EQ(name_field, row.after) << row.before;
  }
  // Case counts and the whole name must be there: each of these returns false with its field
  // untouched.
  for (const char* other : {"Japan (123):", "canada (123):", "Canad:"}) {
    std::string name_field = field(other);
    EXPECT_FALSE(reset_old_program_name(whole(&name_field))) << other;
    EXPECT_EQ(name_field, field(other));
  }
}

}  // namespace

}  // namespace roriro
