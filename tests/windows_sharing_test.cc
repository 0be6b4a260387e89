// A logger that is running holds its country file open and shares it with
// no one, for reading only, or even for everything. Windows then will not let
// the new file take the country file's place, so the run must stop before it
// moves anything and say why.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

using WindowsSharing = ScratchFolderTest;

// The Windows program that holds a file open, from RORIRO_TEST_HOLDER.
std::string holder() {
  const char* program = std::getenv("RORIRO_TEST_HOLDER");
  return program != nullptr ? program : "";
}

TEST_F(WindowsSharing, FileHeldByAnotherProgramIsRefusedAndNothingMoves) {
  if (!testing_windows_build() || holder().empty()) {
    GTEST_SKIP() << "needs RORIRO.EXE under Wine and RORIRO_TEST_HOLDER";
  }
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  const auto not_opened = [](const std::string& file) {
    return "\nError: File " + file +
           " could not be opened: In use by another program.\n";
  };
  const struct {
    const char* held;
    const char* sharing;
    std::string out;
    std::string err;
  } rows[] = {
      {"CQWW.CTY", "none", kPrompts + kStation + kWorking,
       not_opened("CQWW.CTY")},
      // Reading could go on; replacing could not, which would show only at
      // the very end.
      {"CQWW.CTY", "read", kPrompts + kStation + kWorking,
       not_opened("CQWW.CTY")},
      // A holder that shares everything is met only when the new file is
      // to take the name; it is in use all the same, not a refusal.
      {"CQWW.CTY", "all",
       kPrompts + kStation + kWorking + backed_up("CQWW.CTY", "CQWW.OLD") +
           missing("ZZ     "),
       "\nError: File CQWW.CTY could not be replaced by the new file: In use "
       "by another program.\nFile CQWW.CTY restored from CQWW.OLD.\n"},
      // The location file is read before the questions are asked.
      {"RORIRO.PRE", "none", "", not_opened("RORIRO.PRE")},
  };
  for (const auto& row : rows) {
    lay_out(before);
    ChildRun hold;
    hold.directory = folder_;
    hold.arguments = {row.held, row.sharing};
    StartedChild holding =
        start_child(holder(), hold, /*keep_input_open=*/true);
    const std::string said = read_output_line(&holding);
    if (said != "held\n") {
      ChildResult failed = finish_child(&holding);
      FAIL() << row.held << " not held: " << said << failed.err;
    }

    ChildResult result = run({"CQWW"}, "49 123\n");
    // A name removed while another program holds its file goes only once
    // that program lets go.
    finish_child(&holding);
    EXPECT_EQ(result.out, row.out) << row.held << " " << row.sharing;
    EXPECT_EQ(result.err, row.err) << row.held << " " << row.sharing;
    EXPECT_EQ(result.status, 255) << row.held << " " << row.sharing;
    EXPECT_EQ(contents(), before) << row.held << " " << row.sharing;

    // Once the logger lets go, nothing of the refused run is in the way.
    ChildResult next = run({"CQWW"}, "49 123\n");
    EXPECT_EQ(next.status, 0) << row.held;
    EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                  {"CQWW.OLD", kCountryFile},
                                  {"CQWW.CTY", kHeadedCountryFile}}))
        << row.held;
  }
}

// Wine shows a file without write permission as read-only to the Windows
// program, and a read-only file as one without write permission.
TEST_F(WindowsSharing, ReadOnlyCountryFileStaysReadOnly) {
  if (!testing_windows_build()) {
    GTEST_SKIP() << "the POSIX build keeps the bits themselves";
  }
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  const std::string country_file = folder_ + "/CQWW.CTY";
  ASSERT_EQ(chmod(country_file.c_str(), 0444), 0);
  ChildResult result = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(contents()["CQWW.CTY"], kHeadedCountryFile);
  struct stat status;
  ASSERT_EQ(stat(country_file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0222, 0u) << std::oct << status.st_mode;
}

}  // namespace

}  // namespace roriro
