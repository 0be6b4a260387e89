// Runs a copy of the program laid out as an install puts it, with the full
// RORIRO.PRE where the install puts that (share/roriro/ beside bin/ on
// POSIX, beside RORIRO.EXE on Windows), from a folder of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

namespace fs = std::filesystem;

const std::string kNotFound =
    "\nError: File RORIRO.PRE not found.\n"
    "Make one with RORIRO --make-pre <cty.dat>, or install the roriro "
    "package.\n";

const std::string kChartWritten =
    "\nFiles HEADINGS.TXT (the printable sheet) and HEADINGS.SVG (the map) "
    "written.\n";

class InstalledTable : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    prefix_ = folder_ + ".install";
    fs::remove_all(prefix_);
    std::string bin = prefix_;
    table_folder_ = prefix_;
    if (!testing_windows_build()) {
      bin += "/bin";
      table_folder_ += "/share/roriro";
    }
    fs::create_directories(bin);
    fs::create_directories(table_folder_);
    program_ = bin + "/" + fs::path(roriro()).filename().string();
    fs::copy_file(roriro(), program_);
  }
  void TearDown() override {
    fs::remove_all(prefix_);
    ScratchFolderTest::TearDown();
  }

  // Lays out the installed table: its bytes, "<folder>", or nothing.
  void install_table(const std::string& bytes) {
    fs::remove_all(table_folder_ + "/RORIRO.PRE");
    if (bytes == "<folder>") {
      fs::create_directory(table_folder_ + "/RORIRO.PRE");
    } else if (!bytes.empty()) {
      write_file_bytes(table_folder_ + "/RORIRO.PRE", bytes);
    }
  }

  // The installed table's name as the program shows it.
  std::string shown_table_name() {
    std::string name = fs::canonical(table_folder_).string() + "/RORIRO.PRE";
    if (!testing_windows_build()) return name;
    // Wine shows the Linux root as drive Z:.
    std::replace(name.begin(), name.end(), '/', '\\');
    return "Z:" + name;
  }

  std::string using_installed() {
    return "\nNo RORIRO.PRE in this folder: using " + shown_table_name() + "\n";
  }

  std::string prefix_;
  std::string table_folder_;
  std::string program_;
};

// The same places as kLocations, where Japan lies elsewhere: a heading
// tells which table a run used.
const std::string kOtherLocations =
    location_line("Japan (xxx):", "JA", "-35.00", "139.00") +
    location_line("England (xxx):", "G", "51.50", "0.10") +
    location_line("Argentina (xxx):", "LU", "-34.00", "58.00");

TEST_F(InstalledTable, UsedWhenTheFolderHasNoneAndSaysSo) {
  const std::string headed_from_local = kHeadedCountryFile;
  const std::string run_notes = kPrompts + kStation + kWorking +
                                backed_up("CQWW.CTY", "CQWW.OLD") +
                                missing("ZZ     ") + closing("CQWW.CTY", "CT");
  const struct {
    const char* why;
    std::string installed;  // "" for none
    Folder before;
    std::string out;
    std::string err;
    int status;
    Folder after;
  } rows[] = {
      {"installed one only",
       kLocations,
       {{"CQWW.CTY", kCountryFile}},
       using_installed() + run_notes,
       "",
       0,
       {{"CQWW.OLD", kCountryFile}, {"CQWW.CTY", kHeadedCountryFile}}},
      // The lock that lets a run clear a killed run's traces is then on
      // the installed table.
      {"installed one only, after a killed run",
       kLocations,
       {{"CQWW.CTY", kCountryFile},
        {"CQWW.CTY.roriro-0123456789abcdef.tmp", "half a new file"}},
       using_installed() + kPrompts + kStation + kWorking +
           "\nFile CQWW.CTY put back as it was before an interrupted run.\n" +
           backed_up("CQWW.CTY", "CQWW.OLD") + missing("ZZ     ") +
           closing("CQWW.CTY", "CT"),
       "",
       0,
       {{"CQWW.OLD", kCountryFile}, {"CQWW.CTY", kHeadedCountryFile}}},
      {"neither",
       "",
       {{"CQWW.CTY", kCountryFile}},
       "",
       kNotFound,
       255,
       {{"CQWW.CTY", kCountryFile}}},
      {"the folder's own wins",
       kOtherLocations,
       {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}},
       run_notes,
       "",
       0,
       {{"RORIRO.PRE", kLocations},
        {"CQWW.OLD", kCountryFile},
        {"CQWW.CTY", kHeadedCountryFile}}},
      {"the folder's own wins, even empty",
       kLocations,
       {{"RORIRO.PRE", ""}, {"CQWW.CTY", country_line("Japan:", "JA")}},
       kPrompts + kStation + kWorking + backed_up("CQWW.CTY", "CQWW.OLD") +
           missing("JA     ") + closing("CQWW.CTY", "CT"),
       "",
       0,
       {{"RORIRO.PRE", ""},
        {"CQWW.OLD", country_line("Japan:", "JA")},
        {"CQWW.CTY", country_line("Japan:", "JA")}}},
      {"installed name taken by a folder",
       "<folder>",
       {{"CQWW.CTY", kCountryFile}},
       "",
       "\nError: " + shown_table_name() +
           " is not a regular file. Program aborted.\n",
       255,
       {{"CQWW.CTY", kCountryFile}}},
  };
  for (const auto& row : rows) {
    install_table(row.installed);
    check({.name = row.why,
           .files_in = row.before,
           .arguments = {"CQWW"},
           .answers = "49 123\n",
           .out = row.out,
           .err = row.err,
           .status = row.status,
           .files_out = row.after},
          {}, program_);
    if (row.installed != "<folder>") {
      EXPECT_EQ(read_file_bytes(table_folder_ + "/RORIRO.PRE"), row.installed)
          << row.why;
    }
  }
}

TEST_F(InstalledTable, TheChartUsesItToo) {
  // The same sheet and map as from a RORIRO.PRE of the same bytes here.
  lay_out({{"RORIRO.PRE", kLocations}});
  ChildResult local = run({"--chart"}, "49 123\n", program_);
  ASSERT_EQ(local.status, 0) << local.err;
  Folder expected = contents();
  expected.erase("RORIRO.PRE");

  install_table(kLocations);
  check({.name = "installed",
         .arguments = {"--chart"},
         .answers = "49 123\n",
         .out = using_installed() + kPrompts + kStation + kChartWritten,
         .err = "",
         .status = 0,
         .files_out = expected},
        {}, program_);

  install_table("");
  check({.name = "none",
         .arguments = {"--chart"},
         .answers = "49 123\n",
         .out = "",
         .err = kNotFound,
         .status = 255,
         .files_out = {}},
        {}, program_);
}

TEST_F(InstalledTable, MakePreStillWritesIntoTheCurrentFolder) {
  install_table(kLocations);
  check(one_country_location_file("--make-pre"), {}, program_);
  EXPECT_EQ(read_file_bytes(table_folder_ + "/RORIRO.PRE"), kLocations);
}

TEST_F(InstalledTable, FoundFromWhereTheProgramReallyLiesNotFromALinkToIt) {
  if (testing_windows_build()) GTEST_SKIP() << "a POSIX install's links";
  // A link in another folder, as /usr/local/bin/roriro pointing into /opt,
  // still finds the table of the install it points into; a copy there finds
  // none.
  install_table(kLocations);
  const std::string elsewhere = prefix_ + "/elsewhere/bin";
  fs::create_directories(elsewhere);
  fs::create_symlink(program_, elsewhere + "/linked");
  fs::copy_file(program_, elsewhere + "/copied");
  lay_out({{"CQWW.CTY", kCountryFile}});
  ChildResult result = run({"--chart"}, "", elsewhere + "/linked");
  EXPECT_EQ(result.out, using_installed() + kLatitudePrompt);
  EXPECT_EQ(result.status, 1);
  result = run({"--chart"}, "", elsewhere + "/copied");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, kNotFound);
  EXPECT_EQ(result.status, 255);
}

}  // namespace

}  // namespace roriro
