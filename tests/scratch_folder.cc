/*
 * Supports end-to-end tests that run the program inside a scratch folder made fresh for each test.
 * It picks the binaries, builds the text of input files and expected messages, and lays out, runs
 * and compares. `check()` lays out a case's files, then `run_with()` passes through
 * `run_in_folder()` to `run_child()`, and the temporary-name digits are masked in both streams.
 * The results are then compared with the case, and so is `contents()`. Under a Windows launcher,
 * `run_in_folder()` snapshots the folder so a run lost to the launcher can be repeated. `SetUp()`
 * must run first, since it sets `folder_`, which every other member uses.
 */
#include "tests/scratch_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "country_data/location_format.h"

namespace roriro {

namespace {

// Returns the variable's value when it is set and non-empty; an empty value counts as unset and
// gives the built-in path.
std::string program(const char* variable, const char* built) {
  const char* chosen = std::getenv(variable);
  return chosen != nullptr && *chosen != '\0' ? chosen : built;
}

}  // namespace

std::string roriro() { return program("RORIRO_TEST_BINARY", RORIRO_BINARY); }

// Ignores the environment, so it stays the native build even when `roriro()` has been redirected.
std::string native_roriro() { return RORIRO_BINARY; }

std::string roriro_faults() {
  return program("RORIRO_TEST_FAULTS_BINARY", RORIRO_FAULTS_BINARY);
}

// Any non-empty launcher variable marks a run of the Windows build; the same empty-means-unset
// rule applies as in `program()`.
bool testing_windows_build() {
  const char* launcher = std::getenv("RORIRO_TEST_LAUNCHER");
  return launcher != nullptr && *launcher != '\0';
}

// `resize` both pads with spaces and cuts longer text, e.g. `pad("Japan:", 4)` gives "Japa".
std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The name is padded to its field and followed by the zone "  01". That whole piece is padded to
// `kEntryPrefixOffset`, so the prefix always starts at the same column whatever the name's length.
std::string location_line(const std::string& name, const std::string& prefix,
                          const std::string& latitude,
                          const std::string& longitude) {
  // Unlike --make-pre, the latitude is left-aligned and the longitude not
  // padded: the reading must not need either.
  return pad(pad(name, kNameFieldWidth) + "  01", kEntryPrefixOffset) +
         pad(prefix, kPrefixFieldWidth) + pad(latitude, kLatitudeWidth) +
         longitude + "\r\n";
}

// A load other than `kLoaded` records a test failure, but the table is still returned.
PrefixTable table_of(const std::vector<std::string>& lines) {
  // Test processes may run side by side, so each gets a name of its own.
  std::string name =
      ::testing::TempDir() + std::to_string(getpid()) + "_table_of.lines";
  {
    // The inner scope closes the stream so every byte reaches the file before it is loaded.
    std::ofstream file(name, std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
  }
  PrefixTable table;
  FileError error;
  EXPECT_EQ(load_prefix_table(name, &table, &error), LoadResult::kLoaded);
  std::remove(name.c_str());
  return table;
}

std::string many_locations(int count) {
  std::string text = "! generated\r\n";
  for (int i = 0; i < count; ++i) {
    char prefix[16];
    char latitude[16];
    char longitude[16];
    std::snprintf(prefix, sizeof prefix, "P%05d", i);
    // Latitude cycles through 1700 values from -85.00 to 84.90, and longitude through 3500 values
    // from -175.00 to 174.90. For example, i = 1234 gives 38.40 and -51.60. Past 99999 the prefix
    // grows to six digits (P100000).
    std::snprintf(latitude, sizeof latitude, "%.2f", (i % 1700) / 10.0 - 85);
    std::snprintf(longitude, sizeof longitude, "%.2f", (i % 3500) / 10.0 - 175);
    text += location_line("Place (xxx):", prefix, latitude, longitude);
  }
  return text;
}

std::string country_line(const std::string& name, const std::string& prefix) {
  // 26 name columns plus "XX01 " put the prefix at column 31, and the prefix is padded to 7.
  return pad(name, 26) + "XX01 " + pad(prefix, 7) + "27   x\r\n";
}

std::string made_location_file(const std::string& list,
                               const std::string& entries) {
  return "! RORIRO.PRE - reference latitude (north +) and longitude (west +) "
         "per prefix\r\n! Made by roriro --make-pre from " +
         list + "\r\n!Name (xxx):              CQ   Prefix  Lat     Lon\r\n" +
         entries;
}

// Has no entry for ZZ, so Atlantis in the country file is always reported by `missing()` and left
// unnumbered.
const std::string kLocations =
    "! location file for the tests\r\n" +
    location_line("Japan (xxx):", "JA", "35.00", "-139.00") +
    location_line("England (xxx):", "G", "51.50", "0.10") +
    location_line("Argentina (xxx):", "LU", "-34.00", "58.00") +
    location_line("Canada (xxx):", "VE", "45.00", "75.00");

// Ends in a 0x1A byte, which `kHeadedCountryFile`, the expected result of `usual_update`, does not
// have. England's "(999)" is replaced by the computed number.
const std::string kCountryFile =
    "Country file for the tests\r\n" + pad("Name:", 26) +
    "Zone        Prefix\r\n" + country_line("Japan:", "JA") +
    "&                              JA,JD1\r\n" +
    country_line("England (999):", "G") + country_line("Atlantis:", "ZZ") +
    country_line("Argentina:", "LU") + "\x1a";

const std::string kHeadedCountryFile =
    "Country file for the tests\r\n" + pad("Name:", 26) +
    "Zone        Prefix\r\n" + country_line("Japan (300):", "JA") +
    "&                              JA,JD1\r\n" +
    country_line("England (034):", "G") + country_line("Atlantis:", "ZZ") +
    country_line("Argentina (129):", "LU");

const std::string kLatitudePrompt =
    "\n\nENTER YOUR LATITUDE (DEGREES AND DECIMAL, NEGATIVE FOR SOUTHERLY "
    "LATITUDES):\n";
const std::string kLongitudePrompt =
    "\nENTER YOUR LONGITUDE (DEGREES AND DECIMAL, NEGATIVE FOR EASTERLY "
    "LONGITUDES):\n";
// Constants in this file are initialised top to bottom, so `kPrompts` may use the two above it.
// Constants in other files cannot rely on these during their own static initialisation.
const std::string kPrompts = kLatitudePrompt + kLongitudePrompt;
const std::string kWorking = "\nWorking ....\n\n";
// `station()` uses only literals, so calling it before its definition during initialisation is
// fine.
const std::string kStation =
    station("49.0000 N, 123.0000 W (grid locator CN89ma)");

std::string station(const std::string& said) {
  return "\nStation position: " + said + ".\n";
}
const std::string kLatitudeAgain =
    "\nPlease enter a number between -90 and 90, or a grid locator such as "
    "FN31pr.\n";

std::string backed_up(const std::string& file, const std::string& backup) {
  return "\nFile " + file + " now backed up into file " + backup + "\n";
}

std::string closing(const std::string& file, const std::string& program) {
  return "\nFile " + file +
         " has been updated with beam headings and is ready for use with " +
         program + ".\n\n";
}

// Takes the padded 7-column field, e.g. "ZZ     ", so the spaces appear in the message before "
// Original".
std::string missing(const std::string& prefix_field) {
  return "RORIRO.PRE does not contain prefix " + prefix_field +
         " Original entry left unchanged.\n";
}

// The expected output has the backup notice before the missing-prefix notice. The original bytes
// survive unchanged as CQWW.OLD.
EndToEndCase usual_update(const std::string& name, const std::string& answers) {
  return {.name = name,
          .files_in = {{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}},
          .arguments = {"CQWW"},
          .answers = answers,
          .out = kPrompts + kStation + kWorking +
                 backed_up("CQWW.CTY", "CQWW.OLD") + missing("ZZ     ") +
                 closing("CQWW.CTY", "CT"),
          .err = "",
          .status = 0,
          .files_out = {{"RORIRO.PRE", kLocations},
                        {"CQWW.OLD", kCountryFile},
                        {"CQWW.CTY", kHeadedCountryFile}}};
}

// The list holds one country with one prefix, so the expected summary reads "1 entries for 1
// countries".
EndToEndCase one_country_location_file(const std::string& name) {
  const std::string list =
      "Fiji: 32: 56: OC: -17.78: -177.92: -12.0: 3D2:\n  3D2;\n";
  return {.name = name,
          .files_in = {{"cty.dat", list}},
          .arguments = {"--make-pre", "cty.dat"},
          .out =
              "\nRORIRO.PRE written: 1 entries for 1 countries from "
              "cty.dat.\n",
          .err = "",
          .status = 0,
          .files_out = {
              {"cty.dat", list},
              {"RORIRO.PRE",
               made_location_file("cty.dat",
                                  "Fiji (xxx):                32  3D2      "
                                  "-17.78 -177.92\r\n")}}};
}

void ScratchFolderTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps two test runs on one machine apart.
  folder_ = std::filesystem::temp_directory_path().string() + "/roriro_" +
            std::to_string(getpid()) + "_" + info->test_suite_name() + "_" +
            info->name();
  // Clears anything left by an earlier run that had the same process id.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

void ScratchFolderTest::TearDown() {
  std::filesystem::remove_all(folder_);
  // Also removes the copy of the program made for runs as another user.
  std::filesystem::remove_all(folder_ + ".program");
}

// `Folder` is a sorted map, so "sub" is created before "sub/file" is written. Nested files
// therefore work when their folder is listed too.
void ScratchFolderTest::lay_out(const Folder& files) {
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

// Everything but the arguments and input keeps `ChildRun`'s defaults.
ChildResult ScratchFolderTest::run(std::vector<std::string> arguments,
                                   std::string input,
                                   const std::string& binary) {
  ChildRun child;
  child.arguments = std::move(arguments);
  child.input = std::move(input);
  return run_with(child, binary);
}

namespace {

// Wine's own Linux loader sometimes trips over itself while the Wine process
// exits, after the Windows program has finished: it prints this and ends with
// status 127, hiding the program's real status. It says nothing about the
// program under test.
bool launcher_failed_on_exit(const ChildResult& result) {
  return result.status == 127 &&
         result.err.find("Inconsistency detected by ld.so: dl-fini.c") !=
             std::string::npos;
}

// Wine, told to keep quiet (WINEDEBUG=-all), has once ended a run with
// status 1 and nothing at all on either stream, which no path of the
// program does: every status it gives past 0 comes with a message. A fault
// of the program would come back on the next run from the same files; a
// stumble of Wine's does not.
bool launcher_ended_silently(const ChildResult& result) {
  return result.status == 1 && result.out.empty() && result.err.empty();
}

// Stops at the first failed copy. If the iterator itself cannot open `from`, the loop is empty and
// the set error makes the result false.
bool copy_entries(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(from, error)) {
    fs::copy(entry.path(), to + "/" + entry.path().filename().string(),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             error);
    if (error) return false;
  }
  return !error;
}

// Empties the folder (not the folder itself: it may be a mount point) and
// copies the saved entries back.
bool put_back(const std::string& saved, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    fs::remove_all(entry.path(), error);
    if (error) return false;
  }
  // Copies back only once every entry has been removed.
  return !error && copy_entries(saved, folder);
}

// A copy of the program that another user can run: the build folder may lie
// where only its owner can enter (a clone under `mktemp -d`, a 0700 home),
// while the scratch folder's own parent is open to every user. Empty when
// the copy cannot be made.
std::string program_for_another_user(const std::string& binary,
                                     const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A failure here is not checked; `copy_file` then fails and the empty string is returned.
  fs::create_directories(folder, error);
  const std::string copy = folder + "/" + fs::path(binary).filename().string();
  fs::copy_file(binary, copy, fs::copy_options::overwrite_existing, error);
  if (error) return "";
  // Amounts to mode 0755.
  constexpr fs::perms kEveryoneRuns =
      fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
      fs::perms::others_read | fs::perms::others_exec;
  // The folder needs the others' execute bit too, or the copy cannot be reached.
  fs::permissions(folder, kEveryoneRuns, error);
  if (!error) fs::permissions(copy, kEveryoneRuns, error);
  return error ? "" : copy;
}

}  // namespace

// "CQWW.CTY.roriro-0123456789abcdef.tmp" becomes "CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp". Uppercase
// hex, or runs that are shorter or longer, are left unchanged. Replacing a run with the same
// length keeps later positions valid.
std::string with_run_numbers_masked(std::string text) {
  const std::string mark = ".roriro-";
  const std::string end = ".tmp";
  constexpr std::size_t kDigits = 16;
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + 1)) {
    std::size_t digits = at + mark.size();
    // The size test comes first so the compare stays in range. `find_first_not_of` must land
    // exactly on the '.' of ".tmp", proving all 16 characters are lowercase hex.
    if (text.size() < digits + kDigits + end.size() ||
        text.compare(digits + kDigits, end.size(), end) != 0 ||
        text.find_first_not_of("0123456789abcdef", digits) !=
            digits + kDigits) {
      continue;
    }
    text.replace(digits, kDigits, kDigits, 'X');
  }
  return text;
}

ChildResult ScratchFolderTest::run_with(const ChildRun& settings,
                                        const std::string& binary) {
  ChildResult result = run_in_folder(settings, binary);
  result.out = with_run_numbers_masked(result.out);
  result.err = with_run_numbers_masked(result.err);
  return result;
}

ChildResult ScratchFolderTest::run_in_folder(const ChildRun& settings,
                                             const std::string& binary) {
  ChildRun child = settings;
  child.directory = folder_;
  // Other-user runs take this path only off the Windows launcher. There, the copy in ".program" is
  // run, since the build folder may be closed to that user.
  if (child.user_id >= 0 && !testing_windows_build()) {
    const std::string copy =
        program_for_another_user(binary, folder_ + ".program");
    EXPECT_NE(copy, "") << "no copy of " << binary << " for user "
                        << child.user_id;
    return run_child(copy, child);
  }
  if (!testing_windows_build()) return run_child(binary, child);

  // Keep the folder as it was, so that a run lost to the launcher can be
  // made again from the same start.
  const std::string saved = folder_ + ".before";
  std::filesystem::remove_all(saved);
  std::filesystem::create_directories(saved);
  // If the snapshot fails, the first result is returned with no repeats.
  const bool can_repeat = copy_entries(folder_, saved);
  constexpr int kMostRepeats = 3;
  ChildResult result = run_child(binary, child);
  // At most 3 repeats, so at most 4 runs in all.
  for (int repeat = 0; repeat < kMostRepeats; ++repeat) {
    const bool loader_failed = launcher_failed_on_exit(result);
    if (!(loader_failed || launcher_ended_silently(result)) || !can_repeat) {
      break;
    }
    // If the folder cannot be restored, the launcher's failed result is returned as it is.
    if (!put_back(saved, folder_)) break;
    // Goes to the test's own standard error, not into the child's captured output.
    std::fprintf(stderr,
                 loader_failed
                     ? "Wine's loader failed as Wine exited; run again.\n"
                     : "Wine ended the run with status 1 and no output; "
                       "run again.\n");
    result = run_child(binary, child);
  }
  std::filesystem::remove_all(saved);
  return result;
}

// Names differing only in their masked digits collapse into one key, so only one of those files is
// kept.
Folder ScratchFolderTest::contents() {
  Folder masked;
  for (auto& [name, bytes] : folder_contents(folder_)) {
    masked[with_run_numbers_masked(name)] = bytes;
  }
  return masked;
}

namespace {

// Bytes past this are told apart by their sizes and the first byte that
// differs: they would bury the message, and the line-by-line difference
// gtest shows grows with the square of the number of lines.
constexpr std::size_t kShownWhole = 64 * 1024;

void expect_same_bytes(const std::string& got, const std::string& want,
                       const std::string& what) {
  if (got.size() <= kShownWhole && want.size() <= kShownWhole) {
    EXPECT_EQ(got, want) << what;
  } else if (got != want) {
    auto differs =
        std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    ADD_FAILURE() << what << ": " << got.size() << " bytes where "
                  << want.size() << " were expected, differing from byte "
                  << (differs.first - got.begin());
  }
}

std::vector<std::string> names_in(const Folder& folder) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : folder) names.push_back(name);
  return names;
}

}  // namespace

// The case's arguments and answers replace those in `settings`. A non-empty fault selects the
// fault-injection binary and ignores `binary`.
void ScratchFolderTest::check(const EndToEndCase& expected, ChildRun settings,
                              const std::string& binary) {
  lay_out(expected.files_in);
  settings.arguments = expected.arguments;
  settings.input = expected.answers;
  if (!expected.fault.empty()) {
    settings.environment["RORIRO_FAULT"] = expected.fault;
  }
  ChildResult result =
      run_with(settings, expected.fault.empty() ? binary : roriro_faults());
  expect_same_bytes(result.out, expected.out,
                    expected.name + ": standard output");
  expect_same_bytes(result.err, expected.err,
                    expected.name + ": standard error");
  EXPECT_EQ(result.status, expected.status) << expected.name;
  const Folder files = contents();
  // Names are compared first, in map order. Bytes are then checked only for files that exist, so a
  // missing file is reported once, by the name check.
  EXPECT_EQ(names_in(files), names_in(expected.files_out)) << expected.name;
  for (const auto& [name, bytes] : expected.files_out) {
    auto found = files.find(name);
    if (found == files.end()) continue;
    expect_same_bytes(found->second, bytes, expected.name + ": " + name);
  }
}

}  // namespace roriro
