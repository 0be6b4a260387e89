/*
 * Tests find_prefix on tables built from lines, and load_prefix_table on small files written to
 * the test temporary folder. The files check which lines become entries, which comment names the
 * source list, and how a missing file or a folder is reported. Files are written in binary mode,
 * so the CR LF line ends and the Ctrl-Z reach the loader as written.
 */
#include "country_data/prefix_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

// Test processes may run side by side, so each gets names of its own.
std::string scratch_name(const char* leaf) {
  return ::testing::TempDir() + std::to_string(getpid()) + "_" + leaf;
}

TEST(FindPrefix, ComparesAllSevenCharactersAndTheFirstEntryWins) {
  // Each prefix starts at column 31 of its line. The first two lines both carry "VE", so entry 0
  // must win.
  PrefixTable table = table_of({
      "First (xxx):               04  VE        50.0  100.0",
      "Second (xxx):              04  VE        10.0   10.0",
      "Third (xxx):               04  VE1       10.0   10.0",
      "Short line",
  });
  EXPECT_EQ(find_prefix(table, "VE     "), 0);
  EXPECT_EQ(find_prefix(table, "VE1    "), 2);
  // Matching is exact: a lower-case prefix or one shifted by a blank finds nothing.
  EXPECT_EQ(find_prefix(table, "ve     "), -1);
  EXPECT_EQ(find_prefix(table, " VE    "), -1);
  // A line that stops before its prefix field has a blank one.
  EXPECT_EQ(find_prefix(table, "       "), 3);
}

// With 6,000 entries, slots_for grows 1,024 slots to 8,192, since 4,096 × 3 = 12,288 is under
// 6,000 × 4. The second round repeats the 3,000 keys of the first, and those repeats must not
// displace round one's indexes.
TEST(FindPrefix, FirstEntryWinsInALargeTable) {
  std::vector<std::string> lines;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3000; ++i) {
      char line[64];
      // "%-31s" pads the name so that "Qnnnn" starts at column 31, as in the hand-written lines.
      // The line ends there, and the rest of the prefix field counts as blanks.
      std::snprintf(line, sizeof line, "%-31sQ%04d", "Name (xxx):", i);
      lines.push_back(line);
    }
  }
  PrefixTable table = table_of(lines);
  ASSERT_EQ(entry_count(table), 6000u);
  for (int i = 0; i < 3000; ++i) {
    char prefix[8];
    // Seven characters plus the terminator fill the 8-byte buffer. The two blanks match the blanks
    // past each line's end.
    std::snprintf(prefix, sizeof prefix, "Q%04d  ", i);
    EXPECT_EQ(find_prefix(table, prefix), i) << prefix;
  }
  EXPECT_EQ(find_prefix(table, "Q3000  "), -1);
}

TEST(LoadPrefixTable, SkipsCommentsAndKeepsEveryOtherLineWhole) {
  std::string name = scratch_name("prefix_table_test.pre");
  // The 2,000 zeros make entry 2 over 2,000 characters long, to show that a long line is kept
  // whole.
  std::string long_longitude(2000, '0');
  {
    std::ofstream file(name, std::ios::binary);
    file << "! comment\r\n"
         << "\r\n"
         << " ! not a comment\r\n"
         << "!\r\n"
         << "Japan (xxx):               25  JA        35.00 -139."
         << long_longitude << "\r\n"
         << "Japan again (xxx):         25  JA        10.00 -10.00\r\n"
         << "Last line, no line end\x1a"
         << "after the Ctrl-Z\r\n";
  }
  PrefixTable table;
  FileError error;
  ASSERT_EQ(load_prefix_table(name, &table, &error), LoadResult::kLoaded);
  // Five entries: the blank line, the line whose '!' is not in the first column, both Japan lines
  // and the last line. Lines starting with '!' are dropped, and nothing after the Ctrl-Z becomes
  // an entry.
  ASSERT_EQ(entry_count(table), 5u);
  EXPECT_EQ(entry_text(table, 0), "");
  EXPECT_EQ(entry_text(table, 1), " ! not a comment");
  EXPECT_EQ(entry_text(table, 2).size(), 52u + long_longitude.size());
  EXPECT_EQ(entry_text(table, 4), "Last line, no line end");
  // "Japan again" carries the same JA prefix, but entry 2 came first.
  EXPECT_EQ(find_prefix(table, "JA     "), 2);
  std::remove(name.c_str());
}

TEST(LoadPrefixTable, KeepsTheListALocationFileWasMadeFrom) {
  const struct {
    const char* file;
    const char* made_from;
  } rows[] = {
      {"! RORIRO.PRE - reference latitude\r\n"
       "! Made by roriro --make-pre from cty.dat version 20230502\r\n"
       "X (xxx):                   04  X         10.00  10.00\r\n",
       "cty.dat version 20230502"},
      {"! Made by roriro --make-pre from my list.dat\r\n", "my list.dat"},
      {"! comment\r\nX (xxx): 04  X  1 1\r\n", ""},
      // Only a comment counts, and only the first.
      {"X (xxx):  ! Made by roriro --make-pre from a\r\n", ""},
      {"! Made by roriro --make-pre from first\r\n"
       "! Made by roriro --make-pre from second\r\n",
       "first"},
      {"! Made by roriro --make-pre from "
       "0123456789012345678901234567890123456789012345678901234567890123456789"
       "\r\n",
       "012345678901234567890123456789012345678901234567890123456789"},
  };
  // One file name serves every row; each ofstream truncates it before the row's text is written.
  std::string name = scratch_name("made_from_test.pre");
  for (const auto& row : rows) {
    {
      std::ofstream file(name, std::ios::binary);
      file << row.file;
    }
    PrefixTable table;
    FileError error;
    ASSERT_EQ(load_prefix_table(name, &table, &error), LoadResult::kLoaded);
    // The 70-digit row shows the name cut to kLongestMadeFrom, 60 characters.
    EXPECT_EQ(table.made_from, row.made_from) << row.file;
  }
  std::remove(name.c_str());
}

TEST(LoadPrefixTable, MissingFileIsNotFoundAndAFolderIsNotRegular) {
  PrefixTable table;
  FileError error;
  EXPECT_EQ(load_prefix_table(::testing::TempDir() + "no_such_file.pre", &table,
                              &error),
            LoadResult::kNotFound);
  // TempDir() names a folder, which counts as not regular rather than not found.
  EXPECT_EQ(load_prefix_table(::testing::TempDir(), &table, &error),
            LoadResult::kNotRegular);
}

}  // namespace

}  // namespace roriro
