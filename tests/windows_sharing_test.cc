// A logger that is running holds its country file open and shares it with
// no one, or for reading only. Windows then will not let the new file take
// the country file's place, so the run must stop before it moves anything
// and say why.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/scratch_folder.h"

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
  const struct {
    const char* held;
    const char* sharing;
    std::string out;
  } rows[] = {
      {"CQWW.CTY", "none", kPrompts + kStation + kWorking},
      // Reading could go on; replacing could not, which would show only at
      // the very end.
      {"CQWW.CTY", "read", kPrompts + kStation + kWorking},
      // The location file is read before the questions are asked.
      {"RORIRO.PRE", "none", ""},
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
    finish_child(&holding);
    EXPECT_EQ(result.out, row.out) << row.held;
    EXPECT_EQ(result.err, std::string("\nError: File ") + row.held +
                              " could not be opened: In use by another "
                              "program.\n")
        << row.held << " " << row.sharing;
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

}  // namespace
