#ifndef RORIRO_TESTS_SCRATCH_FOLDER_H_
#define RORIRO_TESTS_SCRATCH_FOLDER_H_

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "country_data/prefix_table.h"
#include "tests/child_process.h"

namespace roriro {

// File name to bytes; "<folder>" stands for a folder.
using Folder = std::map<std::string, std::string>;

// The program under test: the build's own, or the one named in
// RORIRO_TEST_BINARY (RORIRO_TEST_FAULTS_BINARY for the fault-injection
// build), e.g. a Windows build run through RORIRO_TEST_LAUNCHER.
std::string roriro();
// The Linux program built beside the tests, even where the tests run another
// build (RORIRO.EXE under Wine): for runs of both builds at once.
std::string native_roriro();
std::string roriro_faults();
bool testing_windows_build();

std::string pad(std::string text, std::size_t width);

// A location-file line in CQ zone 1, each text cut or padded to its field,
// CR LF line end.
std::string location_line(const std::string& name, const std::string& prefix,
                          const std::string& latitude,
                          const std::string& longitude);

// Location lines for prefixes P00000, P00001, ... spread over the globe,
// after a comment line.
std::string many_locations(int count);

// The table a run would load from a location file of these lines (each
// given without its line end).
PrefixTable table_of(const std::vector<std::string>& lines);

// A country-file line with its prefix field at 31; CR LF line end.
std::string country_line(const std::string& name, const std::string& prefix);

// The location file --make-pre writes from a list of this name, whose
// entries are these lines.
std::string made_location_file(const std::string& list,
                               const std::string& entries);

// A small location file, a country file that uses it, and that country file
// as headed for a station at 49.0 N, 123.0 W.
extern const std::string kLocations;
extern const std::string kCountryFile;
extern const std::string kHeadedCountryFile;

extern const std::string kLatitudePrompt;
extern const std::string kLongitudePrompt;
extern const std::string kPrompts;
extern const std::string kWorking;
// The position said back after the answers: for 49.0 N, 123.0 W, or as given.
extern const std::string kStation;
std::string station(const std::string& said);
extern const std::string kLatitudeAgain;
std::string backed_up(const std::string& file, const std::string& backup);
std::string closing(const std::string& file, const std::string& program);
std::string missing(const std::string& prefix_field);

// The text with the sixteen digits of each temporary file name
// (CQWW.CTY.roriro-0123456789abcdef.tmp) turned into X, since every run
// picks its own.
std::string with_run_numbers_masked(std::string text);

// One run of the program in a scratch folder: the files, the arguments and
// the answers that go in, and everything that comes out. Each member has a
// default, so that a table names only what its cases need.
struct EndToEndCase {
  std::string name{};  // shown with every failure
  Folder files_in{};
  std::vector<std::string> arguments{};
  std::string answers{};  // standard input
  std::string out{};
  std::string err{};
  int status = 0;
  Folder files_out{};
  // Faults for the fault-injection build, as RORIRO_FAULT takes them:
  // "sync:CQWW.CTY.roriro-*.tmp,remove:CQWW.OLD". Empty: the program itself.
  std::string fault{};
};

// The run most cases vary: `roriro CQWW` heads kCountryFile from kLocations
// for a station at 49.0 N, 123.0 W, given by these answers.
EndToEndCase usual_update(const std::string& name, const std::string& answers);

// `roriro --make-pre cty.dat` on a list of one country with one prefix.
EndToEndCase one_country_location_file(const std::string& name);

// Each test gets a fresh folder of its own, removed afterwards. The output
// of runs and the names in contents() have their temporary files' numbers
// masked.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Empties the folder and lays out exactly these files and folders.
  void lay_out(const Folder& files);
  ChildResult run(std::vector<std::string> arguments, std::string input,
                  const std::string& binary = roriro());
  ChildResult run_with(const ChildRun& settings,
                       const std::string& binary = roriro());
  Folder contents();
  // Lays out the case's files, runs it (with `settings` for whatever else the
  // run needs, such as a file-size limit) and checks standard output,
  // standard error, the status and every file left behind.
  void check(const EndToEndCase& expected, ChildRun settings = {},
             const std::string& binary = roriro());

  std::string folder_;

 private:
  ChildResult run_in_folder(const ChildRun& settings,
                            const std::string& binary);
};

}  // namespace roriro

#endif  // RORIRO_TESTS_SCRATCH_FOLDER_H_
