// Hostile and broken input: each case has a defined result or a clear
// message, and nothing the operator had is lost.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

using HostileInput = ScratchFolderTest;

// The DOS text rules, written out again here so the tests do not lean on the
// program's own reader: drop CR, stop at Ctrl-Z, write LF as CR LF.
std::string as_written(const std::string& bytes) {
  // Rules in this order: Ctrl-Z ends the data before any other check, and a CR is dropped before
  // an LF adds its own. So "a\r\nb\x1a c" gives "a\r\nb", and a bare "x\ny" gives "x\r\ny"; a CR
  // LF pair is never doubled to CR CR LF.
  std::string text;
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c == '\r') continue;
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Random bytes from a fixed seed, without Ctrl-Z so the whole file is read.
std::string garbage(std::size_t size, std::uint32_t seed) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    // Each step advances the 32-bit state, with unsigned wrap-around, and the top byte becomes the
    // next byte. So seed 7 always yields the same 64 KB.
    seed = seed * 1664525u + 1013904223u;
    char c = static_cast<char>(seed >> 24);
    // A Ctrl-Z is swapped for 'z' rather than skipped, so the result is exactly size bytes and the
    // reader sees all of them.
    bytes += c == '\x1a' ? 'z' : c;
  }
  return bytes;
}

// The notes a country file draws when none of its prefixes is known: one
// per line that is neither a continuation nor blank in its prefix column.
std::string notes_for_unknown_prefixes(const std::string& bytes) {
  std::string notes;
  std::string text = as_written(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    // The text is split on CR LF after the DOS rules are applied. A last piece with no line end
    // still counts; a text ending in CR LF adds no empty line.
    std::size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos
                                              ? std::string::npos
                                              : end - start);
    start = end == std::string::npos ? text.size() : end + 2;
    // The prefix field starts at column 31 and is seven wide. A 33-character line gives two
    // characters padded to seven, and a line of 31 or fewer gives all spaces, which the next check
    // skips.
    std::string prefix = line.size() > 31 ? line.substr(31, 7) : "";
    prefix.resize(7, ' ');
    if ((!line.empty() && line[0] == '&') || prefix.substr(0, 3) == "   ") {
      continue;
    }
    // One note per counted line, in file order, which is the order the expected output lists them.
    notes += missing(prefix);
  }
  return notes;
}

TEST_F(HostileInput, EachCaseHasItsDefinedResult) {
  const std::string random_country_file = garbage(64 * 1024, 7);
  const std::string random_locations = garbage(64 * 1024, 11);
  const std::string megabyte(1 << 20, 'x');
  // The 26-column name field plus "XX01 " puts JA at column 31. The expected new file differs only
  // by the heading in the name, and the 1 MB tail is carried through whole.
  const std::string long_line =
      pad("Japan:", 26) + "XX01 JA     " + megabyte + "\r\n";
  const std::string long_line_headed =
      pad("Japan (300):", 26) + "XX01 JA     " + megabyte + "\r\n";
  // The length is given with each string so the NUL inside is kept, not taken as the end. The
  // expected note for Z\0Z alone shows NUL bytes match as ordinary bytes.
  const std::string nul_locations =
      kLocations + location_line(std::string("N\0l (xxx):", 10),
                                 std::string("N\0L", 3), "35.00", "-139.00");
  const std::string nul_country =
      country_line(std::string("Nul\0:", 5), std::string("N\0L", 3)) +
      country_line(std::string("Other\0:", 7), std::string("Z\0Z", 3));
  const std::string nul_headed =
      country_line(std::string("Nul\0 (300):", 11), std::string("N\0L", 3)) +
      country_line(std::string("Other\0:", 7), std::string("Z\0Z", 3));
  // Every line ends in a lone CR. The program drops CRs, so its lines run together into one_line
  // with no line ends at all.
  const std::string cr_only = [] {
    std::string text = as_written(kCountryFile);
    std::string joined;
    for (char c : text) joined += c == '\n' ? '\r' : c;
    return joined;
  }();
  std::string one_line;
  for (char c : cr_only) {
    if (c != '\r') one_line += c;
  }
  const std::string done = closing("CQWW.CTY", "CT");
  // Output shared by every row whose backup is made; rows that stop earlier spell out their own.
  const std::string start = kPrompts + kStation + kWorking + backed_up("CQWW.CTY", "CQWW.OLD");

  // The status and both folders are checked as well as the output. A folder in place of the
  // location file fails before any prompt; one in place of the country file fails after the
  // answers, and nothing moves in either case.
  const struct {
    const char* why;
    Folder before;
    std::string input;
    std::string out;
    std::string err;
    int status;
    Folder after;
  } rows[] = {
      {"binary garbage as country file",
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", random_country_file}},
       "49 123\n", start + notes_for_unknown_prefixes(random_country_file) + done,
       "", 0,
       {{"RORIRO.PRE", kLocations},
        {"CQWW.OLD", random_country_file},
        {"CQWW.CTY", as_written(random_country_file)}}},
      {"binary garbage as location file",
       {{"RORIRO.PRE", random_locations}, {"CQWW.CTY", kCountryFile}},
       "49 123\n",
       start + missing("JA     ") + missing("G      ") + missing("ZZ     ") +
           missing("LU     ") + done,
       "", 0,
       {{"RORIRO.PRE", random_locations},
        {"CQWW.OLD", kCountryFile},
        {"CQWW.CTY", as_written(kCountryFile)}}},
      {"NUL bytes in names and prefixes",
       {{"RORIRO.PRE", nul_locations}, {"CQWW.CTY", nul_country}}, "49 123\n",
       start + missing(std::string("Z\0Z    ", 7)) + done, "", 0,
       {{"RORIRO.PRE", nul_locations},
        {"CQWW.OLD", nul_country},
        {"CQWW.CTY", nul_headed}}},
      {"a 1 MB line",
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", long_line}}, "49 123\n",
       start + done, "", 0,
       {{"RORIRO.PRE", kLocations},
        {"CQWW.OLD", long_line},
        {"CQWW.CTY", long_line_headed}}},
      {"empty location file",
       {{"RORIRO.PRE", ""}, {"CQWW.CTY", kCountryFile}}, "49 123\n",
       start + missing("JA     ") + missing("G      ") + missing("ZZ     ") +
           missing("LU     ") + done,
       "", 0,
       {{"RORIRO.PRE", ""},
        {"CQWW.OLD", kCountryFile},
        {"CQWW.CTY", as_written(kCountryFile)}}},
      {"empty country file",
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", ""}}, "49 123\n",
       start + done, "", 0,
       {{"RORIRO.PRE", kLocations}, {"CQWW.OLD", ""}, {"CQWW.CTY", ""}}},
      {"location file is a folder",
       {{"RORIRO.PRE", "<folder>"}, {"CQWW.CTY", kCountryFile}}, "49 123\n",
       "", "\nError: RORIRO.PRE is not a regular file. Program aborted.\n",
       255, {{"RORIRO.PRE", "<folder>"}, {"CQWW.CTY", kCountryFile}}},
      {"country file is a folder",
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", "<folder>"}}, "49 123\n",
       kPrompts + kStation + kWorking,
       "\nError: CQWW.CTY is not a regular file. Program aborted.\n", 255,
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", "<folder>"}}},
      {"Ctrl-Z as the first byte",
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", "\x1a" + kCountryFile}},
       "49 123\n", start + done, "", 0,
       {{"RORIRO.PRE", kLocations},
        {"CQWW.OLD", "\x1a" + kCountryFile},
        {"CQWW.CTY", ""}}},
      {"CR-only line ends read as one line",
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", cr_only}}, "49 123\n",
       start + done, "", 0,
       {{"RORIRO.PRE", kLocations},
        {"CQWW.OLD", cr_only},
        {"CQWW.CTY", one_line}}},
  };
  // Each row starts from its own folder, so one row's files never reach the next.
  for (const auto& row : rows) {
    check({.name = row.why,
           .files_in = row.before,
           .arguments = {"CQWW"},
           .answers = row.input,
           .out = row.out,
           .err = row.err,
           .status = row.status,
           .files_out = row.after});
  }
}

TEST_F(HostileInput, TenThousandDigitAnswers) {
  // Too large a number is asked again; a tiny one reads as 0.
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  // A reference run with latitude 0 gives the file the long answers must also produce.
  ASSERT_EQ(run({"CQWW"}, "0 123\n").status, 0);
  std::string expected = contents()["CQWW.CTY"];

  // The 10,000-digit latitude is asked again, and the 5 on that same line is not taken, or the
  // station would read 5 N. "0." with 9,998 zeros then 49 reads as 0, and the long longitude as
  // 123.
  check({.name = "long numbers",
         .files_in = {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}},
         .arguments = {"CQWW"},
         .answers = "1" + std::string(9999, '0') + " 5\n0." +
                    std::string(9998, '0') + "49 123." +
                    std::string(9996, '0') + "\n",
         .out = kLatitudePrompt + kPrompts +
                station("0.0000 N, 123.0000 W (grid locator CJ80ma)") +
                kWorking + backed_up("CQWW.CTY", "CQWW.OLD") +
                missing("ZZ     ") + closing("CQWW.CTY", "CT"),
         .err = kLatitudeAgain,
         .status = 0,
         .files_out = {{"RORIRO.PRE", kLocations},
                       {"CQWW.OLD", kCountryFile},
                       {"CQWW.CTY", expected}}});
}

TEST_F(HostileInput, StandardInputClosedAtOnce) {
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  ChildRun settings;
  settings.input_closed = true;
  // With no answers, only the latitude prompt appears; the run ends with status 1 and both files
  // stay as they were.
  check({.name = "closed",
         .files_in = before,
         .arguments = {"CQWW"},
         .out = kLatitudePrompt,
         .err = "\nError: no latitude given. Program aborted.\n",
         .status = 1,
         .files_out = before},
        settings);
}

TEST_F(HostileInput, HundredThousandEntriesGiveTheSameHeadingsAsFew) {
  // The heading of an entry must not depend on how many entries precede it;
  // the last entry of a 100,000-entry table is found like the first.
  const std::string big = many_locations(100000);
  std::string few = "! few\r\n";
  std::string countries;
  // The first and last entries and two neighbours in between are copied out of the big table.
  for (int i : {0, 799, 800, 54321, 99999}) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "P%05d", i);
    std::size_t at = big.find(std::string("01 ") + prefix);
    std::size_t line_start = big.rfind("\r\n", at) + 2;
    // The whole line, CR LF included, goes into the small table, so both tables hold the same
    // entries for these prefixes.
    few += big.substr(line_start, big.find("\r\n", at) + 2 - line_start);
    countries += country_line("Place:", prefix);
  }
  lay_out({{"RORIRO.PRE", few}, {"CQWW.CTY", countries}});
  // The small table's result is the expected file for the 100,000-entry run.
  ASSERT_EQ(run({"CQWW"}, "49 123\n").status, 0);
  std::string expected = contents()["CQWW.CTY"];

  check({.name = "100,000 entries",
         .files_in = {{"RORIRO.PRE", big}, {"CQWW.CTY", countries}},
         .arguments = {"CQWW"},
         .answers = "49 123\n",
         .out = kPrompts + kStation + kWorking +
                backed_up("CQWW.CTY", "CQWW.OLD") + closing("CQWW.CTY", "CT"),
         .err = "",
         .status = 0,
         .files_out = {{"RORIRO.PRE", big},
                       {"CQWW.OLD", countries},
                       {"CQWW.CTY", expected}}});
  // Makes sure headings were really added, so the equal files above do not just come from an
  // unchanged copy.
  EXPECT_NE(expected, as_written(countries));
}

TEST_F(HostileInput, CtrlZNearTheStartLeavesNoRoomSetAside) {
  // Room for the new file is set aside by the backup's size; when a Ctrl-Z
  // ends the data early, what was not used must be given back.
  const std::string countries = country_line("Nowhere:", "ZZ") + "\x1a" +
                                std::string(4 * 1024 * 1024, 'x');
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", countries}});
  ChildResult result = run({"CQWW"}, "49 123\n");
  ASSERT_EQ(result.status, 0);
  // Only the line before the Ctrl-Z survives, although the backup is over 4 MB.
  EXPECT_EQ(contents()["CQWW.CTY"], as_written(countries));
  struct stat written;
  ASSERT_EQ(stat((folder_ + "/CQWW.CTY").c_str(), &written), 0);
  // st_blocks counts 512-byte units. Anything near the backup's 4 MB on disk means room set aside
  // was kept.
  EXPECT_LT(static_cast<long long>(written.st_blocks) * 512, 1024 * 1024);
}

TEST_F(HostileInput, CountryFileBehindASymbolicLink) {
  // The link itself becomes the backup; the file it points to is never
  // written, and a plain new country file takes the link's place.
  if (testing_windows_build()) GTEST_SKIP() << "no symbolic links here";
  lay_out({{"RORIRO.PRE", kLocations}, {"real.cty", kCountryFile}});
  std::filesystem::create_symlink("real.cty", folder_ + "/CQWW.CTY");
  ChildResult result = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // CQWW.OLD is the link itself, real.cty keeps its bytes, and CQWW.CTY is a plain file with the
  // headings.
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                {"real.cty", kCountryFile},
                                {"CQWW.OLD", "<link to real.cty>"},
                                {"CQWW.CTY", kHeadedCountryFile}}));
}

}  // namespace

}  // namespace roriro
