// Runs `roriro --chart` in scratch folders and compares every byte it
// leaves: standard output, standard error, exit status and each file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/chart_countries.h"
#include "chart/chart_date.h"
#include "chart/chart_map.h"
#include "chart/chart_sheet.h"
#include "heading/decimal_number.h"
#include "heading/grid_locator.h"
#include "platform/platform.h"
#include "tests/scratch_folder.h"

namespace roriro {

namespace {

using ChartEndToEnd = ScratchFolderTest;

// The closing message of a successful chart run. The tests append it after the prompts and the
// station line.
const std::string kWritten =
    "\nFiles HEADINGS.TXT (the printable sheet) and HEADINGS.SVG (the map) "
    "written.\n";

std::string real_locations() {
  // The real location file from the test data, used wherever the sheet and the map are compared
  // byte for byte.
  return read_file_bytes(RORIRO_TESTDATA "/RORIRO.PRE");
}

// The countries as the program reads them from the real location file.
std::vector<ChartCountry> real_countries() {
  // Loads the location file the way the program does and expects it to load. chart_countries then
  // gives the list that both the sheet and the map are drawn from.
  PrefixTable table;
  FileError error;
  EXPECT_EQ(load_prefix_table(RORIRO_TESTDATA "/RORIRO.PRE", &table, &error),
            LoadResult::kLoaded);
  return chart_countries(table);
}

// The map is drawn elsewhere; whatever it draws, the file must hold exactly
// that for this station and these places.
// The station the chart works from when the prompts read these floats: the
// decimals they were read from.
Position typed_station(float latitude, float longitude_west) {
  // as_typed turns each float back into the decimal it was read from, so the expected output
  // starts from the same figures the program derives from the prompts.
  return {as_typed(latitude), as_typed(longitude_west)};
}

std::string expected_map(const Position& typed) {
  // The station's title comes from chart_title and its third field is left empty. The map is drawn
  // for a fixed chart date, so its bytes are the same on every run.
  MapStation station{typed, chart_title(typed), ""};
  return draw_chart_map(station, map_places(real_countries()), "2027-10-30");
}

// Each row runs the chart with one spelling of the option and one layout of the answers. The
// country file must stay exactly as it was while the two chart files appear or replace older ones.
TEST_F(ChartEndToEnd, WritesTheSheetAndTheMapAndLeavesTheCountryFileAlone) {
  const std::string data = RORIRO_TESTDATA;
  const std::string locations = real_locations();
  const std::string country_file = read_file_bytes(data + "/CQWW.CTY");
  const std::string sheet = read_file_bytes(data + "/expected/HEADINGS.TXT");
  // The expected map starts from the station as read from floats, as the program's own map does.
  const std::string map = expected_map(typed_station(41.7148f, 72.7273f));
  const std::string said =
      station("41.7148 N, 72.7273 W (grid locator FN31pr)");
  // The rows cover three cases: the long option with one answer per line, a lowercase short option
  // with both answers and hemisphere letters on one CRLF line, and an uppercase option with an
  // extra argument and input that lacks a final newline.
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    Folder before;
  } rows[] = {
      {{"--chart", "2027-10-30"},
       "41.7148\n72.7273\n",
       {{"RORIRO.PRE", locations}, {"CQWW.CTY", country_file}}},
      // Older files of both names give way to the new ones.
      {{"/c", "2027-10-30"},
       "41.7148N 72.7273w\r\n",
       {{"RORIRO.PRE", locations},
        {"CQWW.CTY", country_file},
        {"HEADINGS.TXT", "an older sheet\r\n"},
        {"HEADINGS.SVG", "<svg/>"}}},
      {{"/C", "2027-10-30", "CQWW"},
       "41.7148 72.7273",
       {{"RORIRO.PRE", locations}, {"CQWW.OLD", country_file}}},
  };
  for (const auto& row : rows) {
    // The expected folder is the starting one plus the two chart files, which overwrite any older
    // pair of the same names.
    Folder after = row.before;
    after["HEADINGS.TXT"] = sheet;
    after["HEADINGS.SVG"] = map;
    // check compares standard output, standard error, the status and the whole folder afterwards,
    // and it names the case by the row's first argument.
    check({.name = row.arguments[0],
           .files_in = row.before,
           .arguments = row.arguments,
           .answers = row.input,
           .out = kPrompts + said + kWritten,
           .err = "",
           .status = 0,
           .files_out = after});
  }
}

TEST_F(ChartEndToEnd, TakesAGridLocatorAsTheWholeRunDoes) {
  // The centre of the locator is the station here, in place of typed figures.
  std::optional<Position> centre = grid_locator_centre("PM95ir");
  ASSERT_TRUE(centre);
  // The prompts read the locator's centre as floats.
  Position typed = typed_station(static_cast<float>(centre->latitude),
                                 static_cast<float>(centre->longitude_west));
  // Only the latitude prompt appears, because the locator answers it for both figures at once.
  check({.name = "PM95ir",
         .files_in = {{"RORIRO.PRE", real_locations()}},
         .arguments = {"--chart", "2027-10-30"},
         .answers = "pm95ir\n",
         .out = kLatitudePrompt +
                station("35.7292 N, 138.7083 E (grid locator PM95ir)") +
                kWritten,
         .err = "",
         .status = 0,
         .files_out = {{"RORIRO.PRE", real_locations()},
                       {"HEADINGS.TXT", chart_sheet(real_countries(), typed,
                                                    ChartDate{2027, 10, 30})},
                       {"HEADINGS.SVG", expected_map(typed)}}});
}

// Three places: Japan at the station itself, a point at its antipode, and Hawaii, which does get a
// heading.
TEST_F(ChartEndToEnd, AStationTypedOnACountryHasNoHeadingToItOrItsAntipode) {
  // The answers are read as floats; the figures must start from the
  // numbers typed, or Japan is 17 cm away at some made-up heading.
  lay_out({{"RORIRO.PRE",
            location_line("Japan (xxx):", "JA", "36.40", "-138.38") +
                location_line("Antipode (xxx):", "XX", "-36.40", "41.62") +
                location_line("Hawaii (xxx):", "KH6", "21.30", "157.90")}});
  // The longitude is typed as a negative west figure, which puts the station east of Greenwich on
  // Japan's own coordinates.
  ChildResult result = run({"--chart", "2027-10-30"}, "36.40\n-138.38\n");
  ASSERT_EQ(result.status, 0) << result.err;
  std::string sheet = contents()["HEADINGS.TXT"];
  // The last part of the sheet lists places that have no heading, at distances 0 and 20015 (half
  // the earth's circumference in kilometres), and the list by prefix shows --- for those two and
  // 087 for Hawaii. Every line ends in CRLF.
  const std::string tail =
      "--- No heading: at the station or its antipode ---\r\n"
      "---  ---      0      0  21:08  07:53  JA                        "
      "Japan\r\n"
      "---  ---  20015  12437  07:44  21:17  XX                        "
      "Antipode\r\n"
      "\r\n"
      "--- By prefix ---\r\n"
      "JA      ---  KH6     087  XX      ---\r\n";
  // Makes sure the sheet is long enough for substr to take the tail.
  ASSERT_GE(sheet.size(), tail.size());
  EXPECT_EQ(sheet.substr(sheet.size() - tail.size()), tail);
}

// Each row fails before any chart file is written, so the folder afterwards must equal the folder
// before.
TEST_F(ChartEndToEnd, StopsBeforeWritingAnything) {
  const std::string no_latitude =
      "\nError: no latitude given. Program aborted.\n";
  const std::string no_longitude =
      "\nError: no longitude given. Program aborted.\n";
  const Folder normal{{"RORIRO.PRE", kLocations},
                      {"HEADINGS.TXT", "an older sheet\r\n"}};
  const struct {
    const char* why;
    Folder folder;
    std::string input;
    std::string out;
    std::string err;
    int status;
    // An injected failure written as operation:file. An empty value means no fault is injected.
    std::string fault = "";
  } rows[] = {
      {"location file missing",
       {{"HEADINGS.TXT", "an older sheet\r\n"}},
       "49 123\n",
       "",
       "\nError: File RORIRO.PRE not found.\nMake one with RORIRO --make-pre "
       "<cty.dat>, or install the roriro package.\n",
       255},
      {"location file is a folder",
       {{"RORIRO.PRE", "<folder>"}},
       "49 123\n",
       "",
       "\nError: RORIRO.PRE is not a regular file. Program aborted.\n",
       255},
      {"no answer at all", normal, "", kLatitudePrompt, no_latitude, 1},
      {"no longitude", normal, "49\r\n", kPrompts, no_longitude, 1},
      {"input ends after a bad latitude", normal, "95\n",
       kLatitudePrompt + kLatitudePrompt, kLatitudeAgain + no_latitude, 1},
      {"location file unreadable", normal, "49 123\n", "",
       "\nError reading file RORIRO.PRE.\n"
       "File RORIRO.PRE: Input/output error.\n",
       255, "read:RORIRO.PRE"},
  };
  // A missing location file, or a folder in its place, ends with status 255. Answers that run out
  // end with status 1 after the prompts that were shown, and a latitude out of range asks again
  // first.
  for (const auto& row : rows) {
    check({.name = row.why,
           .files_in = row.folder,
           .arguments = {"--chart"},
           .answers = row.input,
           .out = row.out,
           .err = row.err,
           .status = row.status,
           .files_out = row.folder,
           .fault = row.fault});
  }
}

// The second argument of every row is refused as a date: a leap day in a common year, month 13, a
// two-digit year, trailing text, a word, and a day past the month's end even when a good date
// follows it.
TEST_F(ChartEndToEnd, RefusesADateThatIsNotOnTheCalendar) {
  const Folder before{{"RORIRO.PRE", kLocations},
                      {"HEADINGS.TXT", "an older sheet\r\n"},
                      {"HEADINGS.SVG", "<svg/>"}};
  const std::vector<std::string> rows[] = {
      {"--chart", "2027-02-29"},
      {"/C", "2027-13-01"},
      {"--chart", "27-10-30"},
      {"/c", "2027-10-30x"},
      {"/C", "CQWW"},
      {"--chart", "2027-04-31", "2027-04-30"},
  };
  for (const auto& arguments : rows) {
    // The message quotes the second argument, the status is 1 and the folder stays as it was.
    check({.name = arguments[1],
           .files_in = before,
           .arguments = arguments,
           .answers = "49 123\n",
           .out = "",
           .err = "\nError: " + arguments[1] +
                  " is not a date. Give the chart's date as year-month-day, "
                  "such as 2027-10-30. Program aborted.\n",
           .status = 1,
           .files_out = before});
  }
}

// The date of the day in UTC by the test's own clock, "YYYY-MM-DD".
std::string utc_date_now() {
  // Floors the system clock to whole days. Its epoch is in UTC, so the result is the UTC date.
  std::chrono::year_month_day day{
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  char text[16];
  // Zero-padded to four, two and two digits, so the text compares directly with the date in the
  // sheet's title.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()),
                unsigned(day.month()), unsigned(day.day()));
  return text;
}

TEST_F(ChartEndToEnd, WithoutADateTheChartIsForTodayInUtc) {
  lay_out({{"RORIRO.PRE", real_locations()}});
  // Dates taken on both sides of the run bracket the day the program itself used.
  const std::string before = utc_date_now();
  ChildResult result = run({"--chart"}, "41.7148 72.7273\n");
  const std::string after = utc_date_now();
  ASSERT_EQ(result.status, 0) << result.err;
  std::string sheet = contents()["HEADINGS.TXT"];
  const std::string title =
      "Beam headings from 41.7148 N, 72.7273 W (grid locator FN31pr) on ";
  ASSERT_TRUE(sheet.starts_with(title)) << sheet.substr(0, 80);
  // The ten characters after the title are the chart's date.
  const std::string date = sheet.substr(title.size(), 10);
  // A run across midnight may take either day.
  EXPECT_TRUE(date == before || date == after) << date;
  ChartDate chart_date;
  ASSERT_TRUE(read_chart_date(date, &chart_date)) << date;
  // The whole sheet must then match one built here for that same date.
  EXPECT_EQ(sheet, chart_sheet(real_countries(),
                               typed_station(41.7148f, 72.7273f), chart_date));
}

TEST_F(ChartEndToEnd, AFailedWriteLeavesTheOldFilesWholeAndNoTemporary) {
  const Folder old_files{{"RORIRO.PRE", real_locations()},
                         {"HEADINGS.TXT", "an older sheet\r\n"},
                         {"HEADINGS.SVG", "<svg/>"}};
  Folder sheet_is_folder = old_files;
  sheet_is_folder["HEADINGS.TXT"] = "<folder>";
  // Wine reports the name taken by a folder as a plain "access denied", and
  // the file-size limit, which Windows has not, as a general failure.
  const std::string is_a_folder =
      testing_windows_build() ? "Permission denied" : "Is a directory";
  // With the limit set, the runtime reports a failed write with these texts on each build.
  const std::string too_large =
      testing_windows_build() ? "General failure" : "File too large";
  const struct {
    const char* why;
    Folder before;
    long long file_size_limit;
    std::string err;
  } rows[] = {
      {"the sheet is cut short", old_files, 4000,
       "\nError: File HEADINGS.TXT could not be written: " + too_large +
           ". Program aborted.\nFile "
           "HEADINGS.TXT.roriro-XXXXXXXXXXXXXXXX.tmp: " +
           too_large + ".\n"},
      {"the sheet's name is taken by a folder", sheet_is_folder, -1,
       "\nError: File HEADINGS.TXT could not be replaced by the new file: " +
           is_a_folder + ".\n"},
  };
  for (const auto& row : rows) {
    ChildRun settings;
    // A value of -1 leaves the child's file size unlimited.
    settings.file_size_limit = row.file_size_limit;
    check({.name = row.why,
           .files_in = row.before,
           .arguments = {"--chart"},
           .answers = "41.7148 72.7273\n",
           .out =
               kPrompts + station("41.7148 N, 72.7273 W (grid locator FN31pr)"),
           .err = row.err,
           .status = 255,
           .files_out = row.before},
          settings);
  }
}

// Injects a fault at each step of the map's temporary file. Up to and including the close, the old
// pair stays. A failed replace of the map leaves the new sheet, already renamed, beside the old
// map.
TEST_F(ChartEndToEnd, TheSheetTakesItsNameOnlyOnceTheMapIsWrittenToo) {
  const Folder old_files{{"RORIRO.PRE", real_locations()},
                         {"HEADINGS.TXT", "an older sheet\r\n"},
                         {"HEADINGS.SVG", "<svg/>"}};
  const std::string not_written =
      "\nError: File HEADINGS.SVG could not be written: Input/output error. "
      "Program aborted.\n"
      "File HEADINGS.SVG.roriro-XXXXXXXXXXXXXXXX.tmp: Input/output error.\n";
  Folder sheet_only = old_files;
  sheet_only["HEADINGS.TXT"] =
      read_file_bytes(RORIRO_TESTDATA "/expected/HEADINGS.TXT");
  // The star matches the generated part of the temporary file's name.
  const std::string map = ":HEADINGS.SVG.roriro-*.tmp";
  const struct {
    std::string fault;
    std::string err;
    // A reference is enough, since both folders outlive the rows.
    const Folder& after;
  } rows[] = {
      {"create" + map, not_written, old_files},
      {"write" + map, not_written, old_files},
      {"sync" + map, not_written, old_files},
      {"close" + map, not_written, old_files},
      {"replace" + map,
       "\nError: File HEADINGS.SVG could not be replaced by the new file: "
       "Input/output error.\n",
       sheet_only},
      // The sheet's own failures leave the map unwritten too.
      {"sync:HEADINGS.TXT.roriro-*.tmp",
       "\nError: File HEADINGS.TXT could not be written: Input/output error. "
       "Program aborted.\n"
       "File HEADINGS.TXT.roriro-XXXXXXXXXXXXXXXX.tmp: Input/output error.\n",
       old_files},
      {"replace:HEADINGS.TXT.roriro-*.tmp",
       "\nError: File HEADINGS.TXT could not be replaced by the new file: "
       "Input/output error.\n",
       old_files},
  };
  for (const auto& row : rows) {
    check({.name = row.fault,
           .files_in = old_files,
           .arguments = {"--chart", "2027-10-30"},
           .answers = "41.7148 72.7273\n",
           .out =
               kPrompts + station("41.7148 N, 72.7273 W (grid locator FN31pr)"),
           .err = row.err,
           .status = 255,
           .files_out = row.after,
           .fault = row.fault});
  }
}

// Kills the chart run with SIGTERM at many moments. The folder must then hold either the old pair
// or both new files, never one of each.
TEST_F(ChartEndToEnd, ASignalLeavesTheOldFilesOrBothNewOnes) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine cannot deliver a signal as a console event reliably";
  }
  const Folder before{{"RORIRO.PRE", real_locations()},
                      {"HEADINGS.TXT", "an older sheet\r\n"},
                      {"HEADINGS.SVG", "<svg/>"}};
  Folder after = before;
  after["HEADINGS.TXT"] =
      read_file_bytes(RORIRO_TESTDATA "/expected/HEADINGS.TXT");
  after["HEADINGS.SVG"] = expected_map(typed_station(41.7148f, 72.7273f));
  lay_out(before);
  auto started = std::chrono::steady_clock::now();
  // One full run measures how long a run takes, and that time spaces the moments at which the
  // signal is sent.
  ASSERT_EQ(run({"--chart", "2027-10-30"}, "41.7148 72.7273\n").status, 0);
  const long long run_time =
      std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - started)
          .count();
  int ended_at_once = 0;
  int interrupted = 0;
  int written = 0;
  // Each trial lays out the starting folder again, starts a run that gets SIGTERM after the given
  // delay, and counts which of three phases the signal fell in.
  auto signal_after = [&](long long microseconds, const std::string& where) {
    lay_out(before);
    ChildRun child;
    child.arguments = {"--chart", "2027-10-30"};
    child.input = "41.7148 72.7273\n";
    child.kill_signal = SIGTERM;
    child.kill_after_microseconds = microseconds;
    ChildResult result = run_with(child);
    Folder folder = contents();
    // Both new files present: the signal came after the files were in place, so the status is 0 or
    // 128 plus SIGTERM and nothing goes to standard error.
    if (folder == after) {
      EXPECT_TRUE(result.status == 0 || result.status == 128 + SIGTERM)
          << where;
      EXPECT_EQ(result.err, "") << where;
      ++written;
      return;
    }
    // Otherwise the old files must be whole and the child must have died by the signal.
    EXPECT_EQ(folder, before) << where;
    EXPECT_EQ(result.status, 128 + SIGTERM) << where;
    // Ended at once before the files were begun, or said so after.
    EXPECT_TRUE(result.err == "" || result.err == "\nRun interrupted.\n")
        << where << ": " << result.err;
    result.err == "" ? ++ended_at_once : ++interrupted;
  };
  const int kMoments = 40;
  for (int moment = 0; moment < kMoments; ++moment) {
    // Forty moments spread from 0 to 120% of the measured time. Moment 10 is at 1.2 × 10 / 40 =
    // 30% of the run.
    signal_after(run_time * 12 / 10 * moment / kMoments,
                 "moment " + std::to_string(moment));
  }
  // On a loaded machine the sweep can miss the very start or the end; a
  // phase it missed gets moments of its own.
  for (int extra = 0; extra < 20 && ended_at_once == 0; ++extra) {
    signal_after(0, "extra moment at the start");
  }
  for (int times = 2; times <= 8 && written == 0; ++times) {
    signal_after(run_time * times, "extra moment past the end");
  }
  // The files are written in the last few milliseconds of a run, after the
  // map is drawn: a sweep in steps of a fortieth can step over that window,
  // so a miss gets a finer sweep across the end of the run.
  for (int percent = 50; percent <= 200 && interrupted == 0; ++percent) {
    signal_after(run_time * percent / 100, "extra moment near the end");
  }
  // Prints the counts, so the test's log shows how the sweep fell.
  std::printf("%d ended at once, %d said so, %d wrote both files\n",
              ended_at_once, interrupted, written);
  // A sweep that never landed in a phase proved nothing about it.
  EXPECT_GT(ended_at_once, 0) << "no signal came before the files were begun";
  EXPECT_GT(interrupted, 0) << "no signal came while they were written";
  EXPECT_GT(written, 0) << "no signal came after both were written";
}

// Makes a location file from cty.dat, then checks that the map's title names the station and its
// subtitle names the list the location file came from.
TEST_F(ChartEndToEnd, TheMapNamesTheListAMadeLocationFileCameFrom) {
  lay_out({{"cty.dat", read_file_bytes(RORIRO_TESTDATA "/cty.dat")}});
  ASSERT_EQ(run({"--make-pre", "cty.dat"}, "").status, 0);
  ChildResult result = run({"--chart", "2027-10-30"}, "41.7148N 72.7273W\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  std::string map = contents()["HEADINGS.SVG"];
  const std::string title =
      ">Beam headings from 41.7148 N, 72.7273 W (grid locator "
      "FN31pr)</text>\n";
  const std::string subtitle =
      ">Chart of 2027-10-30. Location file made from cty.dat version "
      "20230502</text>\n";
  EXPECT_NE(map.find(title), std::string::npos);
  EXPECT_NE(map.find(subtitle), std::string::npos);
}

// A file named HEADINGS.T00 and a folder named HEADINGS.S00 must keep their contents while the
// chart files are written under their own names.
TEST_F(ChartEndToEnd, PassesByATemporaryNameLeftBehind) {
  // A killed run's new file, or another run's at work, keeps its name.
  const Folder before{{"RORIRO.PRE", kLocations},
                      {"HEADINGS.T00", "left behind"},
                      {"HEADINGS.S00", "<folder>"}};
  lay_out(before);
  ChildResult result = run({"--chart"}, "49 123\n");
  EXPECT_EQ(result.out, kPrompts + kStation + kWritten);
  EXPECT_EQ(result.status, 0);
  Folder after = contents();
  EXPECT_EQ(after["HEADINGS.T00"], "left behind");
  EXPECT_EQ(after["HEADINGS.S00"], "<folder>");
  EXPECT_EQ(after.count("HEADINGS.TXT"), 1u);
  EXPECT_EQ(after.count("HEADINGS.SVG"), 1u);
  // Five entries: the location file, the two left behind and the two chart files, so no temporary
  // file remains.
  EXPECT_EQ(after.size(), 5u);
}

// Another run holds the folder, as a chart or an update of either build
// would: the lock they all take, on RORIRO.PRE's far byte. A chart run
// then writes nothing, so a sheet of one station never meets a map of
// another.
TEST_F(ChartEndToEnd, AChartRunIsTurnedAwayWhileAnotherRunIsAtWork) {
  const Folder before{{"RORIRO.PRE", kLocations},
                      {"HEADINGS.TXT", "the other station's sheet\r\n"},
                      {"HEADINGS.SVG", "<svg/>"}};
  lay_out(before);
  // Holds the same single-byte write lock on RORIRO.PRE that a run takes.
  int held = open((folder_ + "/RORIRO.PRE").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(kRunLockByte);
  range.l_len = 1;
  // F_OFD_SETLK does not wait. A nonzero result means the lock was not taken and the test cannot
  // go on.
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &range), 0);
  ChildResult result = run({"--chart"}, "49 123\n");
  // Closing the descriptor releases the lock before the next run starts.
  close(held);
  // The prompts and the station line come before the run meets the lock. The run then stops with
  // status 1 and changes nothing.
  EXPECT_EQ(result.out, kPrompts + kStation);
  EXPECT_EQ(result.err,
            "\nFile HEADINGS.TXT is being updated by another run of RORIRO. "
            "Program aborted.\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(contents(), before);

  // Once it lets go, the chart is written.
  ChildResult next = run({"--chart"}, "49 123\n");
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.out, kPrompts + kStation + kWritten);
}

}  // namespace

}  // namespace roriro
