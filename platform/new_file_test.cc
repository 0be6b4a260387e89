/*
 * Checks the new-file rules on a real file system: only the exact temporary-name form is
 * recognised, two creations for one name get different temporary names, a file put under the
 * temporary name by another program is neither published nor removed, and placing without
 * replacing leaves a taken name alone. Each fixture test works in a fresh folder of its own, made
 * the current folder, since NewFile uses bare names and names_beginning_with lists the current
 * folder.
 */
#include "platform/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace roriro {

namespace {

class NewFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous_ = here;
    // The process id and the test's name keep concurrent runs and tests apart; mkdir fails, and so
    // does the test, if the folder is already there.
    folder_ = ::testing::TempDir() + "roriro_new_file_" +
              std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    ASSERT_EQ(chdir(folder_.c_str()), 0);
  }
  void TearDown() override {
    // Leaves the folder before removing it, so the next test starts from the folder the run began
    // in.
    ASSERT_EQ(chdir(previous_.c_str()), 0);
    std::string command = "rm -rf '" + folder_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  std::string previous_;
  std::string folder_;
};

// Upper-case hex, fifteen or seventeen digits, a non-hex digit, a trailing suffix, another file's
// name and no digits at all must each be refused.
TEST(TemporaryName, OnlyTheProgramsOwnNamesAreRecognised) {
  const struct {
    const char* candidate;
    bool ours;
  } kCases[] = {
      {"CQWW.CTY.roriro-0123456789abcdef.tmp", true},
      {"CQWW.CTY.roriro-ffffffffffffffff.tmp", true},
      {"CQWW.T05", false},
      {"CQWW.T00", false},
      {"CQWW.CTY.roriro-0123456789ABCDEF.tmp", false},
      {"CQWW.CTY.roriro-0123456789abcde.tmp", false},
      {"CQWW.CTY.roriro-0123456789abcdef0.tmp", false},
      {"CQWW.CTY.roriro-0123456789abcdeg.tmp", false},
      {"CQWW.CTY.roriro-0123456789abcdef.tmp.bak", false},
      {"ARRL.CTY.roriro-0123456789abcdef.tmp", false},
      {"CQWW.CTY.roriro-.tmp", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(is_temporary_name_for(c.candidate, "CQWW.CTY"), c.ours)
        << c.candidate;
  }
}

TEST_F(NewFileTest, EachRunGetsANameOfItsOwn) {
  NewFile one;
  NewFile two;
  ASSERT_EQ(create_new_file_for("CQWW.CTY", &one).problem, FileProblem::kNone);
  ASSERT_EQ(create_new_file_for("CQWW.CTY", &two).problem, FileProblem::kNone);
  EXPECT_NE(one.temporary, two.temporary);
  EXPECT_TRUE(is_temporary_name_for(one.temporary, "CQWW.CTY"));
  EXPECT_TRUE(is_temporary_name_for(two.temporary, "CQWW.CTY"));
  discard_new_file(&one);
  discard_new_file(&two);
  // Discarding removes both temporary files, since each name still gives the file whose identity
  // was recorded at creation.
  EXPECT_TRUE(names_beginning_with("CQWW").empty());
}

// Another program puts a file of its own under the temporary name: the run
// neither publishes nor removes it.
TEST_F(NewFileTest, AFileSwappedInUnderTheTemporaryNameIsLeftAlone) {
  for (Placing placing : {Placing::kReplacing, Placing::kNeverReplacing}) {
    write("CQWW.CTY", "original");
    NewFile file;
    ASSERT_EQ(write_whole_new_file("CQWW.CTY", "new", &file).problem,
              FileProblem::kNone);
    // The file this run made moves to "moved" and a different file takes its temporary name, so
    // name_is_file no longer matches the recorded id.
    ASSERT_EQ(std::rename(file.temporary.c_str(), "moved"), 0);
    write(file.temporary, "someone else's");
    // With the target gone, a refusal under kNeverReplacing can only come from the identity check,
    // not from kExists.
    if (placing == Placing::kNeverReplacing) std::remove("CQWW.CTY");
    EXPECT_NE(place_new_file(&file, placing).problem, FileProblem::kNone);
    discard_new_file(&file);
    // discard_new_file closed the handle but left the other program's file, the one name still
    // starting with CQWW.CTY.
    std::vector<std::string> left = names_beginning_with("CQWW.CTY.");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(read(left[0]), "someone else's");
    EXPECT_EQ(read("moved"), "new");
    if (placing == Placing::kReplacing) {
      EXPECT_EQ(read("CQWW.CTY"), "original");
    }
    std::remove(left[0].c_str());
    std::remove("moved");
    std::remove("CQWW.CTY");
  }
}

TEST_F(NewFileTest, PlacingNeverReplacingLeavesATakenNameAlone) {
  write("RORIRO.PRE", "someone's");
  NewFile file;
  ASSERT_EQ(write_whole_new_file("RORIRO.PRE", "table", &file).problem,
            FileProblem::kNone);
  EXPECT_EQ(place_new_file(&file, Placing::kNeverReplacing).problem,
            FileProblem::kExists);
  // After kExists the temporary name is still set and still gives this run's file, so discard
  // removes it and only RORIRO.PRE remains.
  discard_new_file(&file);
  EXPECT_EQ(read("RORIRO.PRE"), "someone's");
  EXPECT_EQ(names_beginning_with("RORIRO").size(), 1u);
  ASSERT_EQ(std::remove("RORIRO.PRE"), 0);
  ASSERT_EQ(write_whole_new_file("RORIRO.PRE", "table", &file).problem,
            FileProblem::kNone);
  ASSERT_EQ(place_new_file(&file, Placing::kNeverReplacing).problem,
            FileProblem::kNone);
  EXPECT_EQ(read("RORIRO.PRE"), "table");
  EXPECT_EQ(names_beginning_with("RORIRO").size(), 1u);
}

}  // namespace

}  // namespace roriro
