// Runs the built program in scratch folders and compares every byte it
// leaves: standard output, standard error, exit status and each file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

using EndToEnd = ScratchFolderTest;

// The usual update, where the answers show these prompts and the position
// said back, and give this country file.
EndToEndCase update_from(const std::string& name, const std::string& answers,
                         const std::string& shown, const std::string& headed) {
  // Starts from usual_update's case for these answers and overrides only out and the CQWW.CTY
  // entry of files_out, so files_in, arguments, err and status stay as usual_update set them;
  // shown must already hold the prompts and the station line said back.
  EndToEndCase expected = usual_update(name, answers);
  // The tail after "Working" is the same for every plain CQWW update here: the backup notice, the
  // note missing() builds for the prefix field ZZ padded to seven characters, and the closing that
  // names CT.
  expected.out = shown + kWorking + backed_up("CQWW.CTY", "CQWW.OLD") +
                 missing("ZZ     ") + closing("CQWW.CTY", "CT");
  expected.files_out["CQWW.CTY"] = headed;
  return expected;
}

// The selection is typed in lower case and the answers come on two lines, yet the case is the same
// usual update, so selection and answers are read regardless of case and line layout.
TEST_F(EndToEnd, RewritesTheCountryFileAndKeepsTheBackup) {
  EndToEndCase expected = usual_update("cqww", "49\n123\n");
  expected.arguments = {"cqww"};
  check(expected);
}

TEST_F(EndToEnd, EachSelectionUsesItsFilesColumnAndClosing) {
  // The NA file keeps its prefix field at 36; a line whose column 31 holds
  // a known prefix proves the right column is read.
  std::string na_line = pad("Japan:", 26) + " 25 27 AS JA     35.0\r\n";
  // The decoy has JA where other files keep their prefix and ZZ where NA keeps it; in the NA row
  // it must come out unchanged and draw the ZZ note, which would not happen if the wrong column
  // were read.
  std::string na_decoy = pad("Decoy:", 26) + " 01 JA AS ZZ     \r\n";
  const struct {
    std::vector<std::string> arguments;
    std::string file;
    std::string backup;
    std::string before;
    std::string after;
    std::string notes;
    // The program name closing() puts in the final message: CT for CQWW, ARRL and WAE, NA for NA.
    std::string program;
  } rows[] = {
      {{"ARRL"}, "ARRL.CTY", "ARRL.OLD", kCountryFile, kHeadedCountryFile,
       missing("ZZ     "), "CT"},
      {{"Wae.Cty", "x"}, "WAE.CTY", "WAE.OLD", kCountryFile,
       kHeadedCountryFile, missing("ZZ     "), "CT"},
      {{"NA"}, "NA.CTY", "NA.OLD", na_line + na_decoy,
       pad("Japan (300):", 26) + " 25 27 AS JA     35.0\r\n" + na_decoy,
       missing("ZZ     "), "NA"},
      {{"na.cty", "/o"}, "NA.CTY", "NA.OLD", na_line,
       pad("Japan (300):", 26) + " 25 27 AS JA     35.0\r\n", "", "NA"},
  };
  // Every row expects exactly three files after the run, the location file, the backup holding the
  // old bytes and the rewritten file, so a leftover temporary file also fails the row.
  for (const auto& row : rows) {
    check({.name = row.file,
           .files_in = {{"RORIRO.PRE", kLocations}, {row.file, row.before}},
           .arguments = row.arguments,
           .answers = "49 123\n",
           .out = kPrompts + kStation + kWorking +
                  backed_up(row.file, row.backup) + row.notes +
                  closing(row.file, row.program),
           .err = "",
           .status = 0,
           .files_out = {{"RORIRO.PRE", kLocations},
                         {row.backup, row.before},
                         {row.file, row.after}}});
  }
}

// With /old the Canada and United States entries lose their digits while Japan still gets (300),
// and no missing note appears; the answers also end without a line feed and are still read.
TEST_F(EndToEnd, OldProgramSwitchResetsTheFiveNames) {
  std::string before = country_line("Canada (123):", "VE") +
                       country_line("United States (088):", "W") +
                       country_line("Japan:", "JA");
  std::string after = country_line("Canada:", "VE") +
                      country_line("United States:", "W") +
                      country_line("Japan (300):", "JA");
  check({.name = "/old",
         .files_in = {{"RORIRO.PRE", kLocations}, {"WAE.CTY", before}},
         .arguments = {"WAE", "/old"},
         .answers = "49 123",
         .out = kPrompts + kStation + kWorking +
                backed_up("WAE.CTY", "WAE.OLD") + closing("WAE.CTY", "CT"),
         .err = "",
         .status = 0,
         .files_out = {{"RORIRO.PRE", kLocations},
                       {"WAE.OLD", before},
                       {"WAE.CTY", after}}});
}

TEST_F(EndToEnd, SecondRunRewritesTheDigitsInPlace) {
  // Once the backup is gone, a headed file run again from another station
  // must come out exactly as the unheaded file would.
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  // A station far from 49 123 gives a file with other digits; the assert below makes sure of that,
  // so a second run that left the old digits in place could not pass.
  ChildResult first = run({"CQWW"}, "-34 -58\n");
  ASSERT_EQ(first.status, 0);
  std::string fresh = contents()["CQWW.CTY"];
  ASSERT_NE(fresh, kHeadedCountryFile);

  // It says the same as the first run, too.
  check({.name = "second run",
         .files_in = {{"RORIRO.PRE", kLocations},
                      {"CQWW.CTY", kHeadedCountryFile}},
         .arguments = {"CQWW"},
         .answers = "-34 -58\n",
         .out = first.out,
         .err = "",
         .status = 0,
         .files_out = {{"RORIRO.PRE", kLocations},
                       {"CQWW.OLD", kHeadedCountryFile},
                       {"CQWW.CTY", fresh}}});
}

// Each rejected line costs one prompt and one error: "north", "91 5" (out of range; the 5 is not
// taken as longitude) and "49 abc 7" (a leftover word) give three latitude errors before "49";
// "abc 7" and "181" give two longitude errors before "123", so four latitude and three longitude
// prompts in all.
TEST_F(EndToEnd, AsksAgainUntilTheAnswerIsANumberInRange) {
  const std::string latitude_again = kLatitudeAgain;
  const std::string longitude_again =
      "\nPlease enter a number between -180 and 180.\n";
  EndToEndCase expected = update_from(
      "asked again",
      "north\r\n91 5\r\n49 abc 7\r\n49\r\nabc 7\r\n181\r\n123\r\n",
      kLatitudePrompt + kLatitudePrompt + kLatitudePrompt + kLatitudePrompt +
          kLongitudePrompt + kLongitudePrompt + kLongitudePrompt + kStation,
      kHeadedCountryFile);
  expected.err = latitude_again + latitude_again + latitude_again +
                 longitude_again + longitude_again;
  check(expected);
}

// The three bytes EF BB BF before the answers must be skipped, or the first answer would not read
// as 49.
TEST_F(EndToEnd, AnswersFileWithAByteOrderMarkIsReadAsWithout) {
  // As Notepad and PowerShell write UTF-8 text on Windows.
  check(usual_update("byte order mark",
                     "\xEF\xBB\xBF"
                     "49\r\n123\r\n"));
}

// Every row expects files_out equal to files_in, so none of these stops may create, move or change
// any file; usage, selection, answer and backup errors end with status 1, a missing location or
// country file with 255.
TEST_F(EndToEnd, StopsBeforeTouchingAnyFile) {
  // RORIRO_TESTDATA is a string literal, so it joins "/usage.txt" at compile time.
  const std::string usage = read_file_bytes(RORIRO_TESTDATA "/usage.txt");
  const std::string input_error =
      "\nInput error: File First paramenter must be either CQWW, ARRL, WAE or "
      "NA. \n\nExamples:\n\n    RORIRO CQWW\n\n    RORIRO ARRL /O\n\n    "
      "RORIRO WAE\n\n    RORIRO NA\n";
  const std::string no_latitude =
      "\nError: no latitude given. Program aborted.\n";
  const std::string no_longitude =
      "\nError: no longitude given. Program aborted.\n";
  const Folder normal{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  const Folder backup_taken{{"RORIRO.PRE", kLocations},
                            {"CQWW.CTY", kCountryFile},
                            {"CQWW.OLD", "older backup\r\n"}};
  // A folder under the backup name is refused with the same message as a file, so the country file
  // is never moved onto a folder.
  const Folder backup_is_folder{{"RORIRO.PRE", kLocations},
                                {"CQWW.CTY", kCountryFile},
                                {"CQWW.OLD", "<folder>"}};
  const std::string backup_found =
      "\nFile CQWW.OLD found. Delete or rename this file before "
      "continuing.\nThis ensures that old versions of CQWW.CTY are not "
      "lost.\n";
  const std::string not_found = "\nFile CQWW.CTY not found. Program aborted.\n";
  const struct {
    const char* why;
    Folder folder;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
  } rows[] = {
      {"no argument", normal, {}, "", "", usage, 1},
      {"question mark", normal, {"?"}, "", "", usage, 1},
      {"question mark and more", normal, {"?x", "CQWW"}, "", "", usage, 1},
      {"unknown selection", normal, {"CQ"}, "", "", input_error, 1},
      {"backup name as selection",
       normal,
       {"CQWW.OLD"},
       "",
       "",
       input_error,
       1},
      {"location file missing",
       {{"CQWW.CTY", kCountryFile}},
       {"CQWW"},
       "",
       "",
       "\nError: File RORIRO.PRE not found.\nMake one with RORIRO --make-pre "
       "<cty.dat>, or install the roriro package.\n",
       255},
      {"no answer at all",
       normal,
       {"CQWW"},
       "",
       kLatitudePrompt,
       no_latitude,
       1},
      {"only blanks",
       normal,
       {"CQWW"},
       " \r\n\r\n",
       kLatitudePrompt,
       no_latitude,
       1},
      {"no longitude", normal, {"CQWW"}, "49\r\n", kPrompts, no_longitude, 1},
      {"input ends after a bad longitude",
       normal,
       {"CQWW"},
       "49\r\nwest",
       kPrompts + kLongitudePrompt,
       "\nPlease enter a number between -180 and 180.\n" + no_longitude,
       1},
      {"backup exists",
       backup_taken,
       {"CQWW"},
       "49 123\n",
       kPrompts + kStation + kWorking + backup_found,
       "",
       1},
      {"backup name taken by a folder",
       backup_is_folder,
       {"CQWW"},
       "49 123\n",
       kPrompts + kStation + kWorking + backup_found,
       "",
       1},
      {"country file missing",
       {{"RORIRO.PRE", kLocations}},
       {"CQWW"},
       "49 123\n",
       kPrompts + kStation + kWorking + not_found,
       "",
       255},
      {"country file missing, backup present",
       {{"RORIRO.PRE", kLocations}, {"CQWW.OLD", kCountryFile}},
       {"CQWW"},
       "49 123\n",
       kPrompts + kStation + kWorking + not_found +
           "Found instead: CQWW.OLD. Nothing was moved; CQWW.OLD holds "
           "CQWW.CTY as it was before the last run.\n",
       "",
       255},
  };
  // The case name is the row's reason, so a failing row can be told apart from the others in the
  // output.
  for (const auto& row : rows) {
    check({.name = row.why,
           .files_in = row.folder,
           .arguments = row.arguments,
           .answers = row.input,
           .out = row.out,
           .err = row.err,
           .status = row.status,
           .files_out = row.folder});
  }
}

// The answers use decimals and CR LF line ends; each selection's output and rewritten file are
// compared with the files under expected/ named after the selection.
TEST_F(EndToEnd, RealCountryFilesMatchTheirReviewedResults) {
  const std::string data = RORIRO_TESTDATA;
  for (const char* name : {"CQWW", "ARRL", "WAE", "NA"}) {
    std::string file = std::string(name) + ".CTY";
    std::string backup = std::string(name) + ".OLD";
    std::string original = read_file_bytes(data + "/" + file);
    std::string locations = read_file_bytes(data + "/RORIRO.PRE");
    std::string expected = data + "/expected/" + name;
    check({.name = name,
           .files_in = {{"RORIRO.PRE", locations}, {file, original}},
           .arguments = {name},
           .answers = "49.0\r\n123.0\r\n",
           .out = read_file_bytes(expected + ".out"),
           .err = "",
           .status = 0,
           .files_out = {{"RORIRO.PRE", locations},
                         {backup, original},
                         {file, read_file_bytes(expected + ".CTY")}}});
  }
}

// Help and version end with status 0 and leave the folder as it was; the first argument serves as
// the case name.
TEST_F(EndToEnd, HelpAndVersionGoToStandardOutput) {
  const std::string usage = read_file_bytes(RORIRO_TESTDATA "/usage.txt");
  const struct {
    std::vector<std::string> arguments;
    std::string out;
  } rows[] = {
      {{"--help"}, usage},
      {{"-h"}, usage},
      {{"/?"}, usage},
      {{"--version"}, "roriro " RORIRO_VERSION "\n"},
  };
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  for (const auto& row : rows) {
    check({.name = row.arguments[0],
           .files_in = before,
           .arguments = row.arguments,
           .out = row.out,
           .err = "",
           .status = 0,
           .files_out = before});
  }
}

// The file written from the locator's centre typed as degrees (west positive) is the yardstick
// that every locator answer must reproduce byte for byte.
TEST_F(EndToEnd, GridLocatorAnswersBothPrompts) {
  // FN31pr's centre is 41.7291667 N, 72.7083333 W.
  const std::string kFn31pr =
      station("41.7292 N, 72.7083 W (grid locator FN31pr)");
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  ASSERT_EQ(run({"CQWW"}, "41.7291667\n72.7083333\n").status, 0);
  const std::string by_numbers = contents()["CQWW.CTY"];

  // The locator answers both questions at once, so only the latitude prompt appears before the
  // station line.
  const std::string shown = kLatitudePrompt + kFn31pr;
  check(update_from("FN31pr", "FN31pr\n", shown, by_numbers));
  check(update_from("blanks, lower case, CR LF", "  fn31PR\r\n", shown,
                    by_numbers));
  check(update_from("no line end", "FN31pr", shown, by_numbers));
  // The first line is refused with one latitude error and a second latitude prompt; the next
  // line's locator then answers as before.
  EndToEndCase again =
      update_from("a square that is not one", "FN31zz 5\nFN31pr\n",
                  kLatitudePrompt + shown, by_numbers);
  again.err = kLatitudeAgain;
  check(again);
}

// West is positive, so typing -139.7 means 139.7 E; the resulting file is what every hemisphere
// spelling below must produce.
TEST_F(EndToEnd, HemisphereLettersMeanWhatTheySay) {
  // Tokyo typed the program's way, west positive, is the yardstick.
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  ASSERT_EQ(run({"CQWW"}, "35.7\n-139.7\n").status, 0);
  const std::string tokyo = contents()["CQWW.CTY"];
  const std::string said =
      station("35.7000 N, 139.7000 E (grid locator PM95uq)");

  const struct {
    const char* why;
    std::string typed;
    std::string prompts;
    std::string err;
  } rows[] = {
      {"letters", "35.7N\n139.7E\n", kPrompts, ""},
      {"lower case, one line, CR LF", "35.7n 139.7e\r\n", kPrompts, ""},
      {"a dropped letter is asked again", "35.7\n139.7x\n139.7E\n",
       kPrompts + kLongitudePrompt,
       "\nPlease enter a number between -180 and 180.\n"},
      {"a decimal comma is asked again", "35,7\n35.7 -139.7\n",
       kLatitudePrompt + kPrompts, kLatitudeAgain},
  };
  for (const auto& row : rows) {
    EndToEndCase expected =
        update_from(row.why, row.typed, row.prompts + said, tokyo);
    expected.err = row.err;
    check(expected);
  }
}

// Each row first runs its yardstick answers in a fresh folder to get the expected file, then
// checks that the typed form gives the same file and says the same position.
TEST_F(EndToEnd, SpacedLettersCountAndLeftoverWordsAreAskedAgain) {
  const std::string longitude_again =
      "\nPlease enter a number between -180 and 180.\n";
  const struct {
    const char* why;
    std::string typed;
    std::string yardstick;  // the same position typed the program's way
    std::string said;
    std::string prompts;
    // Worked cases: "40.7N 74W 12" keeps the latitude but refuses the longitude for the leftover
    // 12, so only the longitude is asked again; "40.7 north 74" refuses the whole line at the
    // latitude prompt; "-33.9 S", a sign together with a letter, is refused too.
    std::string err;
  } rows[] = {
      {"Sydney with a blank before each letter", "33.9 S\n151.2 E\n",
       "-33.9\n-151.2\n", "33.9000 S, 151.2000 E (grid locator QF56oc)",
       kPrompts, ""},
      {"lower case, tabs, one line, CR LF", "33.9\ts 151.2\te\r\n",
       "-33.9\n-151.2\n", "33.9000 S, 151.2000 E (grid locator QF56oc)",
       kPrompts, ""},
      {"both on one line, no line end", "35.7 N 139.7 E", "35.7\n-139.7\n",
       "35.7000 N, 139.7000 E (grid locator PM95uq)", kPrompts, ""},
      {"a word for the letter", "33.9 South\n33.9 S 151.2 E\n",
       "-33.9\n-151.2\n", "33.9000 S, 151.2000 E (grid locator QF56oc)",
       kLatitudePrompt + kPrompts, kLatitudeAgain},
      {"a word after the longitude", "40.7N 74W 12\n74W\n", "40.7\n74\n",
       "40.7000 N, 74.0000 W (grid locator FN30aq)",
       kPrompts + kLongitudePrompt, longitude_again},
      {"a word after the latitude", "40.7 north 74\n40.7 74\n", "40.7\n74\n",
       "40.7000 N, 74.0000 W (grid locator FN30aq)",
       kLatitudePrompt + kPrompts, kLatitudeAgain},
      {"a locator cut in two", "FN31 pr\nFN31pr\n", "41.7291667\n72.7083333\n",
       "41.7292 N, 72.7083 W (grid locator FN31pr)",
       kLatitudePrompt + kLatitudePrompt, kLatitudeAgain},
      {"a sign and a spaced letter", "-33.9 S\n-33.9\n151.2 E\n",
       "-33.9\n-151.2\n", "33.9000 S, 151.2000 E (grid locator QF56oc)",
       kLatitudePrompt + kPrompts, kLatitudeAgain},
      {"each letter at the other prompt",
       "33.9 E\n33.9 S\n151.2 S\n151.2 E\n",
       "-33.9\n-151.2\n", "33.9000 S, 151.2000 E (grid locator QF56oc)",
       kLatitudePrompt + kPrompts + kLongitudePrompt,
       kLatitudeAgain + longitude_again},
  };
  for (const auto& row : rows) {
    lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
    ASSERT_EQ(run({"CQWW"}, row.yardstick).status, 0) << row.why;
    const std::string headed = contents()["CQWW.CTY"];

    EndToEndCase expected = update_from(
        row.why, row.typed, row.prompts + station(row.said), headed);
    expected.err = row.err;
    check(expected);
  }
}

// Latitudes outside -90 to 90 and longitudes outside -180 to 180 are unusable, while exactly 90
// and -180 (the Pole entry) are accepted; 95, -90.01, 180.01, -200 and the infinite 1e999 values
// are refused, as are blanks and words.
TEST_F(EndToEnd, EntriesWithoutAUsablePositionLeaveTheirLinesAsTheyWere) {
  const std::string locations =
      "! damaged entries\r\n" +
      location_line("Japan (xxx):", "JA", "35.00", "-139.00") +
      location_line("Blank (xxx):", "BL", "", "") +
      location_line("Blank Longitude (xxx):", "BO", "35.00", "") +
      location_line("Blank Latitude (xxx):", "BA", "", "10.00") +
      location_line("Words (xxx):", "WD", "north", "east") +
      location_line("Far North (xxx):", "FN", "95.00", "10.00") +
      location_line("Far South (xxx):", "FS", "-90.01", "10.00") +
      location_line("Far West (xxx):", "FW", "10.00", "180.01") +
      location_line("Far East (xxx):", "FE", "10.00", "-200") +
      location_line("Infinite (xxx):", "IN", "1e999", "10.00") +
      location_line("Infinite East (xxx):", "IE", "10.00", "-1e999") +
      location_line("No placeholder:", "NP", "", "") +
      location_line("Comma (xxx):", "CM", "51,5", "0,1") +
      location_line("Pole (xxx):", "PO", "90", "-180");
  // Every line but the first and the last two is left as it was.
  const std::string unchanged =
      country_line("Blank:", "BL") +
      country_line("Blank Longitude (123):", "BO") +
      country_line("Blank Latitude:", "BA") +
      country_line("Words:", "WD") + country_line("Far North:", "FN") +
      country_line("Far South:", "FS") + country_line("Far West:", "FW") +
      country_line("Far East:", "FE") + country_line("Infinite:", "IN") +
      country_line("Infinite East:", "IE") +
      country_line("No colon, no place or spot", "NP") +
      country_line("No placeholder:", "NP");
  // The country file has two NP lines, one without colon, place or spot, and none of its NP lines
  // changes.
  const std::string country_file = country_line("Japan:", "JA") + unchanged +
                                   country_line("Comma:", "CM") +
                                   country_line("Pole:", "PO");
  // A decimal comma ends the number, as it always has: 51 N, 0 W.
  const std::string headed = country_line("Japan (300):", "JA") + unchanged +
                             country_line("Comma (034):", "CM") +
                             country_line("Pole (359):", "PO");
  // The prefix field appears padded to seven characters, as in the location file, for example "BL
  // ".
  auto unusable = [](const std::string& prefix_field) {
    return "RORIRO.PRE entry for prefix " + prefix_field +
           " has no usable position. Original entry left unchanged.\n";
  };
  // The notes come in location file order, one per refused entry, and the NP entry draws the
  // placeholder note before its unusable note.
  check(
      {.name = "damaged entries",
       .files_in = {{"RORIRO.PRE", locations}, {"CQWW.CTY", country_file}},
       .arguments = {"CQWW"},
       .answers = "49\n123\n",
       .out = kPrompts + kStation + kWorking +
              backed_up("CQWW.CTY", "CQWW.OLD") + unusable("BL     ") +
              unusable("BO     ") + unusable("BA     ") + unusable("WD     ") +
              unusable("FN     ") + unusable("FS     ") + unusable("FW     ") +
              unusable("FE     ") + unusable("IN     ") + unusable("IE     ") +
              "RORIRO.PRE entry for prefix NP      has no (xxx) placeholder. "
              "Original entry left unchanged.\n" +
              unusable("NP     ") + closing("CQWW.CTY", "CT"),
       .err = "",
       .status = 0,
       .files_out = {{"RORIRO.PRE", locations},
                     {"CQWW.OLD", country_file},
                     {"CQWW.CTY", headed}}});
}

// Worked cases: 12.34565 is said as 12.3456; -0 is said as 0.0000 N, 0.0000 E without a sign;
// 39.99999 is said as 40.0000 while its locator FM29xx still lies south of 40, so the locator
// comes from the unrounded value.
TEST_F(EndToEnd, PositionIsSaidBackWithTheSameBytesEverywhere) {
  // Values whose fourth place depends on correct rounding of the single
  // precision value, so that a C library that rounds otherwise shows.
  const struct {
    std::string typed;
    std::string said;
  } rows[] = {
      {"12.34565N 0.00015E\n", "12.3456 N, 0.0002 E (grid locator JK02ai)"},
      {"0.00005 1.00005\n", "0.0000 N, 1.0000 W (grid locator IJ90la)"},
      {"-0 -0\n", "0.0000 N, 0.0000 E (grid locator JJ00aa)"},
      {"90 180E\n", "90.0000 N, 180.0000 E (grid locator RR99xx)"},
      {"39.99999 74.00001\n", "40.0000 N, 74.0000 W (grid locator FM29xx)"},
  };
  for (const auto& row : rows) {
    lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
    ChildResult result = run({"CQWW"}, row.typed);
    // Only the part up to and including "Working" is compared, since the position said back is all
    // these rows test; the length is the sum of the three expected pieces.
    EXPECT_EQ(result.out.substr(0, kPrompts.size() + station(row.said).size() +
                                       kWorking.size()),
              kPrompts + station(row.said) + kWorking)
        << row.typed;
    EXPECT_EQ(result.status, 0) << row.typed;
  }
}

}  // namespace

}  // namespace roriro
