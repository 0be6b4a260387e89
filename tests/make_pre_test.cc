// Runs `roriro --make-pre` in scratch folders on the real country list and
// on broken ones, and compares every byte it leaves.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

// Fixture for the `--make-pre` tests: it gets a scratch folder, `lay_out`, `run`, `contents` and
// `check` from ScratchFolderTest, and adds one helper that builds a table from a given list and
// measures it.
class MakePre : public ScratchFolderTest {
 protected:
  // Returns how many prefixes of the real CQWW.CTY the table lacks.
  int check_table_made_from(const std::string& cty_dat);
};

// Outside the tree, so the test that reads it skips itself when the file is absent instead of
// failing.
const char kDebianCtyDat[] = "/usr/share/hamradio-files/cty.dat";

// What `--make-pre` prints on standard output, not standard error, when RORIRO.PRE already exists;
// the run then ends with status 1.
const std::string kTableExists =
    "\nFile RORIRO.PRE found. Delete or rename this file before continuing.\n"
    "This ensures that old versions of RORIRO.PRE are not lost.\n";

// Strips spaces, tabs and CRs from both ends, so CRLF lists give the same fields as LF ones. For
// example, " 3D2\r" gives "3D2". An all-blank string becomes empty: the first erase removes
// everything, and npos + 1 wraps to 0.
std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(" \t\r"));
  text.erase(text.find_last_not_of(" \t\r") + 1);
  return text;
}

// What the test reads out of a cty.dat on its own, by the plain rules:
// each primary prefix with its position, and every prefix a location entry
// may stand for.
struct ListedPrefixes {
  // One entry per country line: the prefix without a leading '*', then latitude and longitude
  // exactly as the list spells them, so they can be compared as text.
  std::vector<std::vector<std::string>> primaries;  // prefix, lat, lon
  // Primary prefixes plus alias prefixes of at most 7 characters, leaving out '=' whole-call
  // entries; a table prefix outside this set was not taken from the list.
  std::set<std::string> all;
  // Counts country lines; it must equal the count of countries that `--make-pre` reports.
  int countries = 0;
  // Stays empty when no "=VER" alias with only digits after it is found.
  std::string version;
};

ListedPrefixes listed_prefixes(const std::string& cty_dat) {
  ListedPrefixes listed;
  std::istringstream lines(cty_dat);
  std::string line;
  while (std::getline(lines, line)) {
    // An empty line or one that starts with a space is read as alias lines; an empty one yields no
    // alias at all.
    if (line.empty() || line[0] == ' ') {
      std::istringstream aliases(line);
      std::string alias;
      while (std::getline(aliases, alias, ',')) {
        // Cuts each alias at its first override mark, so "3D5(31)" becomes "3D5" and the list's
        // closing ';' is dropped too.
        alias = trimmed(alias.substr(0, alias.find_first_of("([<{~;")));
        // With "=VER20230502", everything after position 4 is digits, so the version becomes
        // "20230502".
        if (alias.starts_with("=VER") &&
            alias.find_first_not_of("0123456789", 4) == std::string::npos) {
          listed.version = alias.substr(4);
        }
        // The limit of 7 matches the 7-character prefix column that table_positions reads.
        if (!alias.empty() && alias[0] != '=' && alias.size() <= 7) {
          listed.all.insert(alias);
        }
      }
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream header(line);
    std::string field;
    while (std::getline(header, field, ':')) fields.push_back(trimmed(field));
    // A line with fewer than 8 ':' fields makes `at` throw and fail the test. For "Fiji: 32: 56:
    // OC: -17.78: -177.92: -12.0: 3D2:", field 7 is "3D2", and fields 4 and 5 are the position.
    std::string prefix = fields.at(7);
    // The '*' is dropped so the prefix matches the way the table writes it.
    if (prefix[0] == '*') prefix.erase(0, 1);
    listed.primaries.push_back({prefix, fields.at(4), fields.at(5)});
    listed.all.insert(prefix);
    ++listed.countries;
  }
  return listed;
}

// The entries of a location file: prefix field to latitude and longitude.
std::multimap<std::string, std::string> table_positions(
    const std::string& table) {
  std::multimap<std::string, std::string> positions;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    // Skips the '!' header lines.
    if (line.starts_with("!")) continue;
    positions.emplace(
        trimmed(line.substr(31, 7)),
        trimmed(line.substr(38, 8)) + " " + trimmed(line.substr(46)));
  }
  return positions;
}

// Counts newlines, so a last line with no newline is not counted.
int line_count(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Makes a table from this cty.dat and checks it against the list itself,
// then lets a whole run use it on the real CQWW.CTY.
int MakePre::check_table_made_from(const std::string& cty_dat) {
  ListedPrefixes listed = listed_prefixes(cty_dat);
  // Guards against being handed a tiny or wrong list, which would let the checks below pass while
  // proving little.
  EXPECT_GT(listed.countries, 300);
  lay_out({{"cty.dat", cty_dat}});
  ChildResult made = run({"--make-pre", "cty.dat"}, "");
  Folder folder = contents();
  // Only the list and the new table may remain, so no temporary file is left behind.
  EXPECT_EQ(folder.size(), 2u);
  const std::string table = folder["RORIRO.PRE"];
  // The reported entry count must equal the table's line count less three.
  EXPECT_EQ(made.out,
            "\nRORIRO.PRE written: " + std::to_string(line_count(table) - 3) +
                " entries for " + std::to_string(listed.countries) +
                " countries from cty.dat version " + listed.version + ".\n");
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(made.status, 0);
  EXPECT_TRUE(table.starts_with(
      "! RORIRO.PRE - reference latitude (north +) and longitude (west +) "
      "per prefix\r\n! Made by roriro --make-pre from cty.dat version " +
      listed.version + "\r\n"));
  // There must be exactly as many CRs as newlines, as consistent CRLF line ends give.
  EXPECT_EQ(line_count(table),
            static_cast<int>(std::count(table.begin(), table.end(), '\r')));

  std::multimap<std::string, std::string> positions = table_positions(table);
  // Every primary prefix needs at least one row with the list's own position text. The comparison
  // is on strings, so a reformatted number fails here.
  for (const auto& primary : listed.primaries) {
    std::string position = primary[1] + " " + primary[2];
    bool found = false;
    auto [first, last] = positions.equal_range(primary[0]);
    for (auto entry = first; entry != last; ++entry) {
      found = found || entry->second == position;
    }
    EXPECT_TRUE(found) << primary[0] << " " << position;
  }
  // Each table prefix must occur in the list; the set's count is 0 or 1.
  for (const auto& [prefix, position] : positions) {
    EXPECT_EQ(listed.all.count(prefix), 1u) << prefix;
  }

  // The same list gives the same bytes.
  lay_out({{"cty.dat", cty_dat}});
  // A second run in a fresh layout must give byte-identical output, so nothing such as a time or a
  // random value may enter the table.
  EXPECT_EQ(run({"--make-pre", "cty.dat"}, "").status, 0);
  EXPECT_EQ(contents()["RORIRO.PRE"], table);

  // A prefix the country file names and the list has must get its heading.
  std::string cqww = read_file_bytes(RORIRO_TESTDATA "/CQWW.CTY");
  lay_out({{"RORIRO.PRE", table}, {"CQWW.CTY", cqww}});
  // A normal run of the country file against the new table, fed one line of input on stdin.
  ChildResult headed = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(headed.status, 0) << headed.err;
  std::istringstream notes(headed.out);
  std::string note;
  int missing = 0;
  while (std::getline(notes, note)) {
    // Any note that mentions a placeholder or a missing heading fails, whichever prefix caused it.
    EXPECT_EQ(note.find("placeholder"), std::string::npos) << note;
    EXPECT_EQ(note.find("No beam heading"), std::string::npos) << note;
    const std::string kMissing = "RORIRO.PRE does not contain prefix ";
    if (!note.starts_with(kMissing)) continue;
    ++missing;
    // The prefix is read from the 7 characters after the message, and it may only be one the list
    // truly lacks.
    std::string prefix = trimmed(note.substr(kMissing.size(), 7));
    EXPECT_EQ(listed.all.count(prefix), 0u) << prefix;
  }
  // Reports how many prefixes were missing; the caller decides whether any are allowed.
  return missing;
}

namespace {

TEST_F(MakePre, TableFromTheTreesCtyDatHoldsEveryPrimaryPrefix) {
  std::string cty_dat = read_file_bytes(RORIRO_TESTDATA "/cty.dat");
  // The tree's country files come from this very list: none is left out.
  EXPECT_EQ(check_table_made_from(cty_dat), 0);
  lay_out({{"cty.dat", cty_dat}});
  // Pins the exact counts and version of the tree's list, so a change in how entries are made
  // shows up here.
  EXPECT_EQ(run({"--make-pre", "cty.dat"}, "").out,
            "\nRORIRO.PRE written: 7783 entries for 346 countries from "
            "cty.dat version 20230502.\n");
}

TEST_F(MakePre, TableFromDebiansCtyDatHoldsEveryPrimaryPrefix) {
  if (!std::filesystem::exists(kDebianCtyDat)) {
    GTEST_SKIP() << kDebianCtyDat
                 << " is absent (Debian package hamradio-files); the tree's "
                    "copy is tested on its own";
  }
  // The result is not checked: another list may lack some prefixes, and only the per-prefix checks
  // inside apply.
  check_table_made_from(read_file_bytes(kDebianCtyDat));
}

TEST_F(MakePre, NamesTheListWithoutItsFolderAndWithoutAVersion) {
  // There is no "=VER" alias, so the version is left out of both the message and the table header.
  // "3D5(31)" gives its own row with CQ zone 31 and the country's position.
  const std::string list =
      "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n  3D2,3D5(31);\n";
  check({.name = "a list in a folder",
         .files_in = {{"lists", "<folder>"}, {"lists/cty.dat", list}},
         .arguments = {"--make-pre", "lists/cty.dat"},
         .out = "\nRORIRO.PRE written: 2 entries for 1 countries from "
                "cty.dat.\n",
         .err = "",
         .status = 0,
         .files_out = {
             {"lists", "<folder>"},
             {"RORIRO.PRE",
              made_location_file(
                  "cty.dat",
                  "Fiji (xxx):                32  3D2      -17.78 -177.92\r\n"
                  "Fiji (xxx):                31  3D5      -17.78 "
                  "-177.92\r\n")}}});
}

TEST_F(MakePre, NamesOutsideLatin1ReachTheSystemUnchanged) {
  const std::string list =
      "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n  3D2;\n";
  const std::string folder =
      "\xD0\x97\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7"
      "\xD0\xBA\xD0\xB8";  // Загрузки
  const std::string dashed =
      "cty\xE2\x80\x93"
      "2024.dat";  // en dash
  // The folder separator the built program prints differs between the Windows and POSIX builds.
  const std::string separator = testing_windows_build() ? "\\" : "/";
  const std::string fiji =
      "Fiji (xxx):                32  3D2      -17.78 -177.92\r\n";
  const struct {
    std::string argument;
    std::string out;
    std::string err;
    int status;
    std::string table;  // "" for none
  } rows[] = {
      {folder + separator + "cty.dat",
       "\nRORIRO.PRE written: 1 entries for 1 countries from cty.dat.\n", "", 0,
       made_location_file("cty.dat", fiji)},
      // Without a console the name is shown in UTF-8, as on other systems;
      // the table's header stays plain ASCII.
      {dashed,
       "\nRORIRO.PRE written: 1 entries for 1 countries from " + dashed + ".\n",
       "", 0, made_location_file("cty???2024.dat", fiji)},
      {folder + separator + dashed, "",
       "\nFile " + folder + separator + dashed +
           " not found. Program aborted.\n",
       255, ""},
  };
  // Wine reads its Linux command line in the locale's character set.
  ChildRun settings;
  // The child gets a UTF-8 locale so that the bytes of the name arrive unchanged.
  settings.environment = {{"LC_ALL", "C.UTF-8"}};
  for (const auto& row : rows) {
    // The dashed list is at the top level only, so the third row, which looks for it inside the
    // folder, is not found and writes no table.
    Folder after{{folder, "<folder>"}, {dashed, list}};
    if (!row.table.empty()) after["RORIRO.PRE"] = row.table;
    check({.name = row.argument,
           .files_in = {{folder, "<folder>"},
                        {folder + "/cty.dat", list},
                        {dashed, list}},
           .arguments = {"--make-pre", row.argument},
           .out = row.out,
           .err = row.err,
           .status = row.status,
           .files_out = after},
          settings);
  }
}

TEST_F(MakePre, RefusesWhatIsNotACountryListAndWritesNothing) {
  // Every row starts from this valid country line, so each later line holds the single fault being
  // tested.
  const std::string fiji = "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\r\n";
  const std::string refused =
      "\nError: File cty.dat is not a cty.dat "
      "country list: line ";
  const struct {
    const char* why;
    std::string bytes;
    std::string err;
  } rows[] = {
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\n",
                   11),
       refused + "1: bytes that are not text. Nothing written.\n"},
      {"truncated alias list", fiji + "  3D2,3D5,\r\n  3D6",
       refused + "3: an alias list not ended by ';'. Nothing written.\n"},
      {"header with missing fields", fiji + "3D2;\r\nMonaco: 14: 27: EU:\r\n",
       refused + "3: a country line needs 8 fields, each ended by ':'. Nothing "
                 "written.\n"},
      {"bad number",
       "Fiji: 32: 56: OC: -17.78: 177,92: -12.0: 3D2:\r\n  3D2;\r\n",
       refused +
           "1: a longitude that is not a number from -180 to 180 in at most "
           "8 characters. Nothing written.\n"},
      {"bad alias", fiji + "  3D2,3D5(31;\r\n",
       refused + "2: an alias that is not a prefix with (CQ zone), [ITU zone], "
                 "<latitude/longitude>, {continent} or ~UTC offset~ behind it. "
                 "Nothing written.\n"},
      {"empty file", "",
       refused + "1: no country line before the end of the file. Nothing "
                 "written.\n"},
  };
  // Every refusal gives status 255, prints nothing on stdout and leaves only cty.dat in the
  // folder.
  for (const auto& row : rows) {
    check({.name = row.why,
           .files_in = {{"cty.dat", row.bytes}},
           .arguments = {"--make-pre", "cty.dat"},
           .out = "",
           .err = row.err,
           .status = 255,
           .files_out = {{"cty.dat", row.bytes}}});
  }
}

// A missing list and a folder named cty.dat both abort before anything is created.
TEST_F(MakePre, ALostOrOddSourceWritesNothing) {
  const struct {
    Folder before;
    std::string err;
  } rows[] = {
      {{}, "\nFile cty.dat not found. Program aborted.\n"},
      {{{"cty.dat", "<folder>"}},
       "\nError: cty.dat is not a regular file. Program aborted.\n"},
  };
  for (const auto& row : rows) {
    check({.name = row.err,
           .files_in = row.before,
           .arguments = {"--make-pre", "cty.dat"},
           .out = "",
           .err = row.err,
           .status = 255,
           .files_out = row.before});
  }
}

TEST_F(MakePre, NeverReplacesAnExistingTable) {
  const std::string list =
      "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n  3D2;\n";
  // An existing table is kept, whether it is a file or a folder in the way.
  for (const std::string& old_table :
       {std::string("old table\r\n"), std::string("<folder>")}) {
    const Folder before{{"cty.dat", list}, {"RORIRO.PRE", old_table}};
    check({.name = old_table,
           .files_in = before,
           .arguments = {"--make-pre", "cty.dat"},
           .out = kTableExists,
           .err = "",
           .status = 1,
           .files_out = before});
  }
}

TEST_F(MakePre, AWriteFailureLeavesNothingBehind) {
  const std::string cty_dat = read_file_bytes(RORIRO_TESTDATA "/cty.dat");
  lay_out({{"cty.dat", cty_dat}});
  ASSERT_EQ(run({"--make-pre", "cty.dat"}, "").status, 0);
  // The size of a good table sets the last limit, so the final write fails.
  long long size = static_cast<long long>(contents()["RORIRO.PRE"].size());
  // A file-size limit makes the writes fail for real, as a full disk
  // would: at once, midway, and on the very last byte.
  // Wine gives a file-size limit as a general failure.
  const std::string too_large =
      testing_windows_build() ? "General failure" : "File too large";
  // The limits make the write fail at once, midway, and one byte short of the end.
  for (long long limit : {0LL, 100LL, size - 1}) {
    ChildRun settings;
    settings.file_size_limit = limit;
    check({.name = "limit " + std::to_string(limit),
           .files_in = {{"cty.dat", cty_dat}},
           .arguments = {"--make-pre", "cty.dat"},
           .out = "",
           .err = "\nError writing to file RORIRO.PRE.\n"
                  "File RORIRO.PRE.roriro-XXXXXXXXXXXXXXXX.tmp: " +
                  too_large + ".\n",
           .status = 255,
           .files_out = {{"cty.dat", cty_dat}}},
          settings);
  }
}

TEST_F(MakePre, EveryFailingCallLeavesNothingBehind) {
  const std::string list =
      "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n  3D2;\n";
  const std::string not_created =
      "\nError: File RORIRO.PRE could not be created: Input/output error.\n";
  const std::string write_error =
      "\nError writing to file RORIRO.PRE.\n"
      "File RORIRO.PRE.roriro-XXXXXXXXXXXXXXXX.tmp: Input/output error.\n";
  // Each fault is written as "call:file pattern" and targets only the temporary file beside
  // RORIRO.PRE.
  const std::string new_file = ":RORIRO.PRE.roriro-*.tmp";
  const struct {
    std::string fault;
    std::string err;
  } rows[] = {
      {"read:cty.dat",
       "\nError reading file cty.dat.\nFile cty.dat: Input/output error.\n"},
      {"create" + new_file, not_created +
                                "File RORIRO.PRE.roriro-XXXXXXXXXXXXXXXX.tmp: "
                                "Input/output error.\n"},
      {"write" + new_file, write_error},
      {"sync" + new_file, write_error},
      {"close" + new_file, write_error},
      {"rename" + new_file, not_created},
  };
  // Whichever call fails, the run ends with status 255 and only the list remains. A failed rename
  // reports only the "could not be created" line.
  for (const auto& row : rows) {
    check({.name = row.fault,
           .files_in = {{"cty.dat", list}},
           .arguments = {"--make-pre", "cty.dat"},
           .out = "",
           .err = row.err,
           .status = 255,
           .files_out = {{"cty.dat", list}},
           .fault = row.fault});
  }
}

TEST_F(MakePre, ANameLeftByAKilledRunDoesNotBlockTheNext) {
  // A folder already holding the name RORIRO.T00 must not stop the run and must be left as it was.
  EndToEndCase expected = one_country_location_file("an old temporary name");
  expected.files_in["RORIRO.T00"] = "<folder>";
  expected.files_out["RORIRO.T00"] = "<folder>";
  check(expected);
}

TEST_F(MakePre, TheTableGetsTheUsualPermissionsNotTheListsOwnOnes) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine has no POSIX permission bits";
  }
  // A list on a FAT mount shows as 0777 and, for root, may belong to
  // anyone: the table is a new file of the runner's all the same.
  const std::string list =
      "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n  3D2;\n";
  lay_out({{"cty.dat", list}});
  const std::string source = folder_ + "/cty.dat";
  // The list is given full permissions, and another owner when the test runs as root, so that
  // copying the list's mode or owner would show.
  ASSERT_EQ(chmod(source.c_str(), 0777), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(source.c_str(), 1234, 1234), 0);
  }
  // With umask 022, a file created with mode 0666 ends up 0644, which is what the table must have.
  // The old umask is restored so that later tests are unaffected.
  const mode_t saved_umask = umask(022);
  ChildResult result = run({"--make-pre", "cty.dat"}, "");
  umask(saved_umask);
  EXPECT_EQ(result.status, 0) << result.err;
  struct stat table;
  ASSERT_EQ(stat((folder_ + "/RORIRO.PRE").c_str(), &table), 0);
  EXPECT_EQ(table.st_mode & 07777, 0644u);
  // The table must belong to the effective user and group running the program, not to the owner of
  // the list.
  EXPECT_EQ(table.st_uid, geteuid());
  EXPECT_EQ(table.st_gid, getegid());
}

}  // namespace

}  // namespace roriro
