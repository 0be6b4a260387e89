// Runs the built program in scratch folders and compares every byte it
// leaves: standard output, standard error, exit status and each file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/child_process.h"

namespace {

using Folder = std::map<std::string, std::string>;

std::string program(const char* variable, const char* built) {
  const char* chosen = std::getenv(variable);
  return chosen != nullptr && *chosen != '\0' ? chosen : built;
}

std::string roriro() { return program("RORIRO_TEST_BINARY", RORIRO_BINARY); }
std::string roriro_faults() {
  return program("RORIRO_TEST_FAULTS_BINARY", RORIRO_FAULTS_BINARY);
}

std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A location-file line: name field, five unread characters, prefix field at
// 31, latitude at 38, longitude from 46.
std::string entry(const std::string& name, const std::string& prefix,
                  const std::string& latitude, const std::string& longitude) {
  return pad(name, 26) + "  01 " + pad(prefix, 7) + pad(latitude, 8) +
         longitude + "\r\n";
}

// A country-file line with its prefix field at 31.
std::string country(const std::string& name, const std::string& prefix) {
  return pad(name, 26) + "XX01 " + pad(prefix, 7) + "27   x\r\n";
}

const std::string kLocations =
    "! location file for the tests\r\n" +
    entry("Japan (xxx):", "JA", "35.00", "-139.00") +
    entry("England (xxx):", "G", "51.50", "0.10") +
    entry("Argentina (xxx):", "LU", "-34.00", "58.00") +
    entry("Canada (xxx):", "VE", "45.00", "75.00");

const std::string kCountryFile =
    "Country file for the tests\r\n" +
    pad("Name:", 26) + "Zone        Prefix\r\n" +
    country("Japan:", "JA") +
    "&                              JA,JD1\r\n" +
    country("England (999):", "G") +
    country("Atlantis:", "ZZ") +
    country("Argentina:", "LU") + "\x1a";

const std::string kHeadedCountryFile =
    "Country file for the tests\r\n" +
    pad("Name:", 26) + "Zone        Prefix\r\n" +
    country("Japan (299):", "JA") +
    "&                              JA,JD1\r\n" +
    country("England (034):", "G") +
    country("Atlantis:", "ZZ") +
    country("Argentina (129):", "LU");

const std::string kLatitudePrompt =
    "\n\nENTER YOUR LATITUDE (DEGREES AND DECIMAL, NEGATIVE FOR SOUTHERLY "
    "LATITUDES):\n";
const std::string kLongitudePrompt =
    "\nENTER YOUR LONGITUDE (DEGREES AND DECIMAL, NEGATIVE FOR EASTERLY "
    "LONGITUDES):\n";
const std::string kPrompts = kLatitudePrompt + kLongitudePrompt;
const std::string kWorking = "\nWorking ....\n\n";

std::string backed_up(const std::string& file, const std::string& backup) {
  return "\nFile " + file + " now backed up into file " + backup + "\n";
}

std::string closing(const std::string& file, const std::string& program) {
  return "\nFile " + file +
         " has been updated with beam headings and is ready for use with " +
         program + ".\n\n";
}

std::string missing(const std::string& prefix_field) {
  return "RORIRO.PRE does not contain prefix " + prefix_field +
         " Original entry left unchanged.\n";
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path().string() +
              "/roriro_e2e_" + info->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void lay_out(const Folder& files) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    for (const auto& [name, bytes] : files) {
      if (bytes == "<folder>") {
        std::filesystem::create_directory(folder_ + "/" + name);
      } else {
        write_file_bytes(folder_ + "/" + name, bytes);
      }
    }
  }

  ChildResult run(std::vector<std::string> arguments, std::string input,
                  const std::string& binary = roriro()) {
    ChildRun child;
    child.directory = folder_;
    child.arguments = std::move(arguments);
    child.input = std::move(input);
    return run_child(binary, child);
  }

  ChildResult run_with(const ChildRun& settings,
                       const std::string& binary = roriro()) {
    ChildRun child = settings;
    child.directory = folder_;
    return run_child(binary, child);
  }

  Folder contents() { return folder_contents(folder_); }

  std::string folder_;
};

TEST_F(EndToEnd, RewritesTheCountryFileAndKeepsTheBackup) {
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  ChildResult result = run({"cqww"}, "49\n123\n");
  EXPECT_EQ(result.out, kPrompts + kWorking +
                            backed_up("CQWW.CTY", "CQWW.OLD") +
                            missing("ZZ     ") + closing("CQWW.CTY", "CT"));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                {"CQWW.OLD", kCountryFile},
                                {"CQWW.CTY", kHeadedCountryFile}}));
}

TEST_F(EndToEnd, EachSelectionUsesItsFilesColumnAndClosing) {
  // The NA file keeps its prefix field at 36; a line whose column 31 holds
  // a known prefix proves the right column is read.
  std::string na_line = pad("Japan:", 26) + " 25 27 AS JA     35.0\r\n";
  std::string na_decoy = pad("Decoy:", 26) + " 01 JA AS ZZ     \r\n";
  const struct {
    std::vector<std::string> arguments;
    std::string file;
    std::string backup;
    std::string before;
    std::string after;
    std::string notes;
    std::string program;
  } rows[] = {
      {{"ARRL"}, "ARRL.CTY", "ARRL.OLD", kCountryFile, kHeadedCountryFile,
       missing("ZZ     "), "CT"},
      {{"Wae.Cty", "x"}, "WAE.CTY", "WAE.OLD", kCountryFile,
       kHeadedCountryFile, missing("ZZ     "), "CT"},
      {{"NA"}, "NA.CTY", "NA.OLD", na_line + na_decoy,
       pad("Japan (299):", 26) + " 25 27 AS JA     35.0\r\n" + na_decoy,
       missing("ZZ     "), "NA"},
      {{"na.cty", "/o"}, "NA.CTY", "NA.OLD", na_line,
       pad("Japan (299):", 26) + " 25 27 AS JA     35.0\r\n", "", "NA"},
  };
  for (const auto& row : rows) {
    lay_out({{"RORIRO.PRE", kLocations}, {row.file, row.before}});
    ChildResult result = run(row.arguments, "49 123\n");
    EXPECT_EQ(result.out, kPrompts + kWorking + backed_up(row.file, row.backup) +
                              row.notes + closing(row.file, row.program))
        << row.file;
    EXPECT_EQ(result.err, "") << row.file;
    EXPECT_EQ(result.status, 0) << row.file;
    EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                  {row.backup, row.before},
                                  {row.file, row.after}}))
        << row.file;
  }
}

TEST_F(EndToEnd, OldProgramSwitchResetsTheFiveNames) {
  std::string before = country("Canada (123):", "VE") +
                       country("United States (088):", "W") +
                       country("Japan:", "JA");
  std::string after = country("Canada:", "VE") +
                      country("United States:", "W") +
                      country("Japan (299):", "JA");
  lay_out({{"RORIRO.PRE", kLocations}, {"WAE.CTY", before}});
  ChildResult result = run({"WAE", "/old"}, "49 123");
  EXPECT_EQ(result.out, kPrompts + kWorking + backed_up("WAE.CTY", "WAE.OLD") +
                            closing("WAE.CTY", "CT"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                {"WAE.OLD", before},
                                {"WAE.CTY", after}}));
}

TEST_F(EndToEnd, SecondRunRewritesTheDigitsInPlace) {
  // Once the backup is gone, a headed file run again from another station
  // must come out exactly as the unheaded file would.
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  ASSERT_EQ(run({"CQWW"}, "-34 -58\n").status, 0);
  std::string fresh = contents()["CQWW.CTY"];
  ASSERT_NE(fresh, kHeadedCountryFile);

  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kHeadedCountryFile}});
  ChildResult result = run({"CQWW"}, "-34 -58\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                {"CQWW.OLD", kHeadedCountryFile},
                                {"CQWW.CTY", fresh}}));
}

TEST_F(EndToEnd, AsksAgainUntilTheAnswerIsANumberInRange) {
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  ChildResult result =
      run({"CQWW"}, "north\r\n91 5\r\n49 abc 7\r\n181\r\n123\r\n");
  EXPECT_EQ(result.out, kLatitudePrompt + kLatitudePrompt + kLatitudePrompt +
                            kLongitudePrompt + kLongitudePrompt +
                            kLongitudePrompt + kWorking +
                            backed_up("CQWW.CTY", "CQWW.OLD") +
                            missing("ZZ     ") + closing("CQWW.CTY", "CT"));
  const std::string latitude_again =
      "\nPlease enter a number between -90 and 90.\n";
  const std::string longitude_again =
      "\nPlease enter a number between -180 and 180.\n";
  EXPECT_EQ(result.err,
            latitude_again + latitude_again + longitude_again + longitude_again);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(contents()["CQWW.CTY"], kHeadedCountryFile);
}

TEST_F(EndToEnd, StopsBeforeTouchingAnyFile) {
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
    bool input_closed;
    std::string out;
    std::string err;
    int status;
  } rows[] = {
      {"no argument", normal, {}, "", false, "", usage, 1},
      {"question mark", normal, {"?"}, "", false, "", usage, 1},
      {"question mark and more", normal, {"?x", "CQWW"}, "", false, "", usage, 1},
      {"unknown selection", normal, {"CQ"}, "", false, "", input_error, 1},
      {"backup name as selection", normal, {"CQWW.OLD"}, "", false, "",
       input_error, 1},
      {"location file missing", {{"CQWW.CTY", kCountryFile}}, {"CQWW"}, "",
       false, "", "\nError: File RORIRO.PRE not found.\n", 255},
      {"location file is a folder",
       {{"CQWW.CTY", kCountryFile}, {"RORIRO.PRE", "<folder>"}}, {"CQWW"}, "",
       false, "", "\nError: File RORIRO.PRE not found.\n", 255},
      {"no answer at all", normal, {"CQWW"}, "", false, kLatitudePrompt,
       no_latitude, 1},
      {"standard input closed", normal, {"CQWW"}, "", true, kLatitudePrompt,
       no_latitude, 1},
      {"only blanks", normal, {"CQWW"}, " \r\n\r\n", false, kLatitudePrompt,
       no_latitude, 1},
      {"no longitude", normal, {"CQWW"}, "49\r\n", false, kPrompts,
       no_longitude, 1},
      {"input ends after a bad longitude", normal, {"CQWW"}, "49\r\nwest",
       false, kPrompts + kLongitudePrompt,
       "\nPlease enter a number between -180 and 180.\n" + no_longitude, 1},
      {"backup exists", backup_taken, {"CQWW"}, "49 123\n", false,
       kPrompts + kWorking + backup_found, "", 1},
      {"backup name taken by a folder", backup_is_folder, {"CQWW"}, "49 123\n",
       false, kPrompts + kWorking + backup_found, "", 1},
      {"country file missing", {{"RORIRO.PRE", kLocations}}, {"CQWW"},
       "49 123\n", false, kPrompts + kWorking + not_found, "", 255},
      {"country file missing, backup present",
       {{"RORIRO.PRE", kLocations}, {"CQWW.OLD", kCountryFile}}, {"CQWW"},
       "49 123\n", false, kPrompts + kWorking + not_found, "", 255},
  };
  for (const auto& row : rows) {
    lay_out(row.folder);
    ChildRun child;
    child.arguments = row.arguments;
    child.input = row.input;
    child.input_closed = row.input_closed;
    ChildResult result = run_with(child);
    EXPECT_EQ(result.out, row.out) << row.why;
    EXPECT_EQ(result.err, row.err) << row.why;
    EXPECT_EQ(result.status, row.status) << row.why;
    EXPECT_EQ(contents(), row.folder) << row.why;
  }
}

TEST_F(EndToEnd, RealCountryFilesMatchTheirReviewedResults) {
  const std::string data = RORIRO_TESTDATA;
  for (const char* name : {"CQWW", "ARRL", "WAE", "NA"}) {
    std::string file = std::string(name) + ".CTY";
    std::string backup = std::string(name) + ".OLD";
    std::string original = read_file_bytes(data + "/" + file);
    std::string locations = read_file_bytes(data + "/RORIRO.PRE");
    lay_out({{"RORIRO.PRE", locations}, {file, original}});
    ChildResult result = run({name}, "49.0\r\n123.0\r\n");
    std::string expected = data + "/expected/" + name;
    EXPECT_EQ(result.out, read_file_bytes(expected + ".out")) << name;
    EXPECT_EQ(result.err, "") << name;
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", locations},
                                  {backup, original},
                                  {file, read_file_bytes(expected + ".CTY")}}))
        << name;
  }
}

TEST_F(EndToEnd, WriteFailureLeavesTheFolderAsItWas) {
  // A file-size limit makes the new file's writes fail for real, as a full
  // disk would: at once, part way, and on the very last byte.
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  for (long long limit : {0LL, 100LL,
                          static_cast<long long>(kHeadedCountryFile.size()) - 1}) {
    lay_out(before);
    ChildRun child;
    child.arguments = {"cqww"};
    child.input = "49 123\n";
    child.file_size_limit = limit;
    ChildResult result = run_with(child);
    EXPECT_EQ(result.out, kPrompts + kWorking +
                              backed_up("CQWW.CTY", "CQWW.OLD") +
                              missing("ZZ     "))
        << limit;
    EXPECT_EQ(result.err,
              "\nError writing to file CQWW.\n"
              "File CQWW.CTY restored from CQWW.OLD.\n")
        << limit;
    EXPECT_EQ(result.status, 255) << limit;
    EXPECT_EQ(contents(), before) << limit;
  }
}

TEST_F(EndToEnd, EveryFailureAfterTheBackupRestoresTheCountryFile) {
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  const std::string restored = "File CQWW.CTY restored from CQWW.OLD.\n";
  const std::string write_error = "\nError writing to file CQWW.\n";
  const std::string notes = missing("ZZ     ");
  const struct {
    const char* fault;
    std::string notes;
    std::string err;
  } rows[] = {
      // The first read-open is the location file, the second the backup.
      {"open_read#2", "", "\nError: Input file 'CQWW.OLD' not found.\n"},
      {"create", "", "\nError opening file 'CQWW.CTY' for writing.\n"},
      {"read#3", "", "\nError reading file CQWW.OLD.\n"},
      {"write", notes, write_error},
      {"sync", notes, write_error},
      {"close", notes, write_error},
      // The first rename makes the backup, the second puts the new file in
      // place.
      {"rename#2", notes, write_error},
  };
  for (const auto& row : rows) {
    lay_out(before);
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.environment = {{"RORIRO_FAULT", row.fault}};
    ChildResult result = run_with(child, roriro_faults());
    EXPECT_EQ(result.out, kPrompts + kWorking +
                              backed_up("CQWW.CTY", "CQWW.OLD") + row.notes)
        << row.fault;
    EXPECT_EQ(result.err, row.err + restored) << row.fault;
    EXPECT_EQ(result.status, 255) << row.fault;
    EXPECT_EQ(contents(), before) << row.fault;
  }
}

TEST_F(EndToEnd, FailedRestoreSaysWhereTheDataIs) {
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  ChildRun child;
  child.arguments = {"CQWW"};
  child.input = "49 123\n";
  child.environment = {{"RORIRO_FAULT", "sync,rename#2"}};
  ChildResult result = run_with(child, roriro_faults());
  EXPECT_EQ(result.err,
            "\nError writing to file CQWW.\n"
            "File CQWW.CTY could not be restored; your data is in CQWW.OLD.\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                {"CQWW.OLD", kCountryFile}}));
}

TEST_F(EndToEnd, TakenTemporaryNamesAreLeftAlone) {
  Folder before{{"RORIRO.PRE", kLocations},
                {"CQWW.CTY", kCountryFile},
                {"CQWW.T00", "someone's file"},
                {"CQWW.T01", "<folder>"}};
  lay_out(before);
  ChildResult result = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(result.status, 0);
  Folder after = before;
  after["CQWW.OLD"] = kCountryFile;
  after["CQWW.CTY"] = kHeadedCountryFile;
  EXPECT_EQ(contents(), after);
}

}  // namespace
