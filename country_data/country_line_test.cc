/*
 * Tests rewrite_country_line against a prefix table loaded from a temporary location file made
 * from kEntries, with the station at 49, 123. The rewrite helper takes one line feed off a line,
 * rewrites it with headings of its own, then puts the feed back, so each row compares whole lines.
 * The tests cover lines that are edited, lines written unchanged with their note and prefix field,
 * the old-program switch, headings kept through a run and kept apart between stations, the prefix
 * offset, bytes above ASCII and NUL, and allocations once warm.
 */
#include "country_data/country_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "country_data/location_format.h"
#include "tests/allocation_counter.h"

namespace roriro {

namespace {

// Pads with blanks to the width or cuts a longer text short: "Republica Argentina Federal:" has 28
// characters and keeps 26, losing its colon.
std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string entry(const std::string& name, const std::string& prefix,
                  const std::string& latitude, const std::string& longitude) {
  return location_entry(name, "1", prefix, latitude, longitude);
}

// A country line: name field, zone text, prefix field at 31, the rest.
std::string country(const std::string& name, const std::string& prefix,
                    const std::string& rest = "  27\n") {
  // The 26-character name field and the 5 characters of "AS25 " put the prefix at column 31, the
  // default prefix_offset; padding it to 7 is why "ZZ9" comes back as the field "ZZ9    ".
  return pad(name, 26) + "AS25 " + pad(prefix, 7) + rest;
}

// Order matters: with two JA entries, Japan's heading comes out as 300 only if the first is used,
// since the second's latitude of 99 is off the globe like Lost Island's 95. ST and SN lie at the
// test station, and LN has no position at all.
const std::string kEntries[] = {
    entry("Japan (xxx):", "JA", "35.00", "-139.00"),
    entry("England (xxx):", "G", "51.50", "0.10"),
    entry("Japan twice (xxx):", "JA", "99.00", "-139.00"),
    entry("Argentina (xxx):", "LU", "-34.00", "58.00"),
    entry("Station Island (xxx):", "ST", "49.00", "123.00"),
    entry("No placeholder:", "NP", "10.00", "10.00"),
    entry("Short Prefix (xxx):", "S", "35.00", "-139.00"),
    entry("Station, no placeholder", "SN", "49.00", "123.00"),
    entry("Lost Island (xxx):", "LI", "95.00", "10.00"),
    entry("Lost, no placeholder", "LN", "", ""),
};

// The table the run would load from a location file of kEntries.
PrefixTable make_table() {
  // The process id keeps the file names of test processes running at once apart.
  std::string name = ::testing::TempDir() + std::to_string(getpid()) +
                     "_country_line_test.pre";
  {
    // Binary mode writes each "\r\n" as given, so the file has CR LF line ends.
    std::ofstream file(name, std::ios::binary);
    for (const std::string& text : kEntries) file << text << "\r\n";
  }
  PrefixTable table;
  FileError error;
  EXPECT_EQ(load_prefix_table(name, &table, &error), LoadResult::kLoaded);
  // The file is removed as soon as it is loaded; the tests use only the returned table.
  std::remove(name.c_str());
  return table;
}

struct Rewritten {
  std::string line;
  LineNote note;
  std::string prefix_field;
};

Rewritten rewrite(const std::string& line, bool old_program = false,
                  std::size_t prefix_offset = 31) {
  // Loaded once for the whole test process; the headings below are new on each call, so every call
  // is a run of its own with nothing worked out yet.
  static PrefixTable table = make_table();
  // In order: table, prefix offset, old-program switch, station position.
  RewriteSettings settings{&table, prefix_offset, old_program, {49.0f, 123.0f}};
  std::vector<EntryHeading> headings(entry_count(table));
  // The rewrite sees a line's text without its line end.
  bool has_line_feed = !line.empty() && line.back() == '\n';
  // Drops one trailing line feed only: a blank line "\n" becomes empty text, and a last line
  // without a line end passes whole.
  std::string written = line.substr(0, line.size() - (has_line_feed ? 1 : 0));
  // "unset" shows whether the rewrite wrote the prefix field at all; a row with no note expects it
  // untouched.
  std::string prefix_field = "unset";
  LineNote note =
      rewrite_country_line(written, settings, &headings, &prefix_field);
  return {written + (has_line_feed ? "\n" : ""), note, prefix_field};
}

// From 49, 123 Japan's entry gives 300, England's 034 and Argentina's 129. In "colon at 20" the 20
// characters, "(129)" and the colon fill all 26 of the name field, so no blank goes before the
// heading. In the last row the text ends at 32, one past the prefix column, and "S" finds the
// Short Prefix entry.
TEST(RewriteCountryLine, EditsKnownCountriesAndKeepsTheRest) {
  const struct {
    const char* why;
    std::string line;
    std::string written;
  } rows[] = {
      {"heading placed after the name", country("Japan:", "JA"),
       country("Japan (300):", "JA")},
      {"existing heading rewritten in place", country("England (999):", "G"),
       country("England (034):", "G")},
      {"first entry of a prefix wins", country("Nihon:", "JA"),
       country("Nihon (300):", "JA")},
      {"no usable colon takes the entry's name",
       country("Republica Argentina Federal:", "LU"),
       country("Argentina (129):", "LU")},
      {"colon at 20", country("Twenty characters ab:", "LU"),
       country("Twenty characters ab(129):", "LU")},
      {"last line without a line end", country("Argentina:", "LU", "  SA"),
       country("Argentina (129):", "LU", "  SA")},
      {"prefix field cut short by the line end reads blanks",
       pad("Short:", 26) + "AS01 S\n", pad("Short (300):", 26) + "AS01 S\n"},
  };
  for (const auto& row : rows) {
    Rewritten result = rewrite(row.line);
    EXPECT_EQ(result.line, row.written) << row.why;
    EXPECT_EQ(result.note, LineNote::kNone) << row.why;
  }
}

// Every line must come back byte for byte. A blank three-character prefix column stops the lookup
// even with JA after it. When the entry has no (xxx) and the line has no colon of its own,
// kNoPlaceholder is given before kNoHeading or kNoPosition, as the SN and LN rows show.
TEST(RewriteCountryLine, WritesOtherLinesUnchangedWithTheRightNote) {
  const struct {
    const char* why;
    std::string line;
    LineNote note;
    std::string prefix_field;
  } rows[] = {
      {"continuation", "&                              JA,JB,JC\n",
       LineNote::kNone, "unset"},
      {"blank prefix column", pad("Name:", 26) + "Zone        \n",
       LineNote::kNone, "unset"},
      {"blank prefix column, text after it", country("Japan:", "   JA"),
       LineNote::kNone, "unset"},
      {"too short to reach the prefix", "Japan:\n", LineNote::kNone, "unset"},
      {"blank line", "\n", LineNote::kNone, "unset"},
      {"unknown prefix", country("Nowhere:", "ZZ9"), LineNote::kMissingPrefix,
       "ZZ9    "},
      {"blanks count in the prefix", country("Japan:", "JA1"),
       LineNote::kMissingPrefix, "JA1    "},
      {"case counts in the prefix", country("Japan:", "ja"),
       LineNote::kMissingPrefix, "ja     "},
      {"entry without (xxx)", country("No colon here at all in name", "NP"),
       LineNote::kNoPlaceholder, "NP     "},
      {"destination is the station", country("Station Island:", "ST"),
       LineNote::kNoHeading, "ST     "},
      {"at the station, own colon gives the place",
       country("Station Island:", "SN"), LineNote::kNoHeading, "SN     "},
      {"at the station, entry without (xxx) needed",
       country("No colon here at all in name", "SN"), LineNote::kNoPlaceholder,
       "SN     "},
      {"entry off the globe", country("Lost Island:", "LI"),
       LineNote::kNoPosition, "LI     "},
      {"entry without a position, own colon gives the place",
       country("Lost:", "LN"), LineNote::kNoPosition, "LN     "},
      {"entry without a position or the (xxx) needed",
       country("No colon here at all in name", "LN"), LineNote::kNoPlaceholder,
       "LN     "},
  };
  for (const auto& row : rows) {
    Rewritten result = rewrite(row.line);
    EXPECT_EQ(result.line, row.line) << row.why;
    EXPECT_EQ(result.note, row.note) << row.why;
    EXPECT_EQ(result.prefix_field, row.prefix_field) << row.why;
  }
}

// The reset comes before the prefix lookup: with the switch, "Canada (123):" goes back to
// "Canada:" with no note, though ZZ9 is in no entry.
TEST(RewriteCountryLine, OldProgramSwitchResetsTheFiveNamesOnly) {
  std::string canada = country("Canada (123):", "ZZ9");
  Rewritten reset = rewrite(canada, true);
  EXPECT_EQ(reset.line, country("Canada:", "ZZ9"));
  EXPECT_EQ(reset.note, LineNote::kNone);
  // Without the switch the same line is an ordinary country line.
  EXPECT_EQ(rewrite(canada, false).note, LineNote::kMissingPrefix);
  // Other countries still get their heading with the switch on.
  EXPECT_EQ(rewrite(country("Japan:", "JA"), true).line,
            country("Japan (300):", "JA"));
}

TEST(RewriteCountryLine, EachEntryKeepsItsOwnHeadingThroughTheRun) {
  // A run works each entry's heading out once and reuses it for every later
  // line of that entry; a run from another station has headings of its own.
  PrefixTable table = make_table();
  const struct {
    float latitude;
    float longitude;
    std::string line;
    std::string written;
  } rows[] = {
      {49.0f, 123.0f, country("Japan:", "JA"), country("Japan (300):", "JA")},
      {49.0f, 123.0f, country("England (999):", "G"),
       country("England (034):", "G")},
      {52.5f, -13.4f, country("Japan:", "JA"), country("Japan (042):", "JA")},
  };
  std::string prefix_field;
  for (float latitude : {49.0f, 52.5f}) {
    // New headings for each station, so the pass from 52.5, -13.4 cannot reuse the 300 kept for
    // Japan from 49, 123 and gets 042.
    std::vector<EntryHeading> headings(entry_count(table));
    // The second round rewrites a fresh copy of each line with the headings kept from the first
    // and must give the same text.
    for (int round = 0; round < 2; ++round) {
      for (const auto& row : rows) {
        if (row.latitude != latitude) continue;
        RewriteSettings settings{
            &table, 31, false, {row.latitude, row.longitude}};
        // Each row's line ends with the "\n" of the default rest; it is cut off for the rewrite
        // and added back for the comparison.
        std::string text = row.line.substr(0, row.line.size() - 1);
        EXPECT_EQ(rewrite_country_line(text, settings, &headings,
                                       &prefix_field),
                  LineNote::kNone)
            << row.written << ", round " << round;
        EXPECT_EQ(text + "\n", row.written) << "round " << round;
      }
    }
  }
}

// With " 25 27 AS " after the name, JA sits at column 36; read at 31, the column begins on the 7
// of 27, which no entry has.
TEST(RewriteCountryLine, UsesThePrefixOffsetOfTheSelection) {
  std::string line = pad("Japan:", 26) + " 25 27 AS JA     35.0\n";
  EXPECT_EQ(rewrite(line, false, 36).line,
            pad("Japan (300):", 26) + " 25 27 AS JA     35.0\n");
  EXPECT_EQ(rewrite(line, false, 31).note, LineNote::kMissingPrefix);
}

// NN is in no entry, so the first line passes through whole; the second gets " (300)" before its
// colon, with the bytes around it kept.
TEST(RewriteCountryLine, BytesAboveAsciiAndNulPassThrough) {
  std::string line = country(std::string("C\xf4te d'Ivoire\0:", 15), "NN",
                             std::string("\xff\0\n", 3));
  EXPECT_EQ(rewrite(line).line, line);
  std::string known = country(std::string("\xe9\0x:", 4), "JA", "\x80\n");
  std::string expected =
      country(std::string("\xe9\0x (300):", 10), "JA", "\x80\n");
  EXPECT_EQ(rewrite(known).line, expected);
}

// The first pass works out the headings and grows prefix_field, and the counter is made only after
// it. Lines are edited in place, so later rounds see "Japan (300):" and the like, with a heading
// already there.
TEST(RewriteCountryLine, AllocatesNothingPerLineOnceWarm) {
  PrefixTable table = make_table();
  RewriteSettings settings{&table, 31, false, {49.0f, 123.0f}};
  std::vector<EntryHeading> headings(entry_count(table));
  std::string lines[] = {
      country("Japan:", "JA"), country("England (999):", "G"),
      country("Republica Argentina Federal:", "LU"), country("Nowhere:", "ZZ"),
      country("No colon here at all in name", "NP"),
      country("Station Island:", "ST"), "&  JA,JD1\n", "\n"};
  std::string prefix_field;
  for (std::string& line : lines) {
    rewrite_country_line(line, settings, &headings, &prefix_field);
  }
  AllocationCount count;
  for (int round = 0; round < 100; ++round) {
    for (std::string& line : lines) {
      rewrite_country_line(line, settings, &headings, &prefix_field);
    }
  }
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace

}  // namespace roriro
