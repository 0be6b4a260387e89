#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A scratch folder of its own, entered for the test: the platform calls
// work on names in the current folder, as the program does.
class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous_ = here;
    folder_ = ::testing::TempDir() + "roriro_platform_" +
              std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    ASSERT_EQ(chdir(folder_.c_str()), 0);
  }
  void TearDown() override {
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

TEST_F(Platform, RenameAndLinkNeverReplaceATakenName) {
  write("A", "original");
  write("B", "someone's");
  EXPECT_EQ(rename_without_replace("A", "B").problem, FileProblem::kExists);
  EXPECT_EQ(link_without_replace("A", "B").problem, FileProblem::kExists);
  EXPECT_EQ(read("A"), "original");
  EXPECT_EQ(read("B"), "someone's");
  EXPECT_EQ(rename_without_replace("gone", "C").problem,
            FileProblem::kMissing);

  ASSERT_EQ(link_without_replace("A", "C").problem, FileProblem::kNone);
  EXPECT_TRUE(same_file("A", "C"));
  EXPECT_FALSE(same_file("A", "B"));
  ASSERT_EQ(rename_without_replace("C", "D").problem, FileProblem::kNone);
  EXPECT_TRUE(same_file("A", "D"));
  EXPECT_FALSE(name_exists("C"));
}

TEST_F(Platform, SpecialFilesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(symlink("/dev/zero", "zero"), 0);
  for (const char* name : {"fifo", "folder", "zero"}) {
    PlatformFile file;
    EXPECT_EQ(open_for_reading(name, &file).problem, FileProblem::kNotRegular)
        << name;
    EXPECT_EQ(open_for_update(name, &file).problem, FileProblem::kNotRegular)
        << name;
  }
  PlatformFile file;
  EXPECT_EQ(open_for_reading("missing", &file).problem, FileProblem::kMissing);
}

TEST_F(Platform, OnlyOneHolderOfTheUpdateLock) {
  write("CQWW.CTY", "data");
  PlatformFile first;
  PlatformFile second;
  ASSERT_EQ(open_for_update("CQWW.CTY", &first).problem, FileProblem::kNone);
  ASSERT_EQ(open_for_update("CQWW.CTY", &second).problem, FileProblem::kNone);
  EXPECT_EQ(lock_for_update(first), LockResult::kLocked);
  EXPECT_EQ(lock_for_update(second), LockResult::kBusy);
  EXPECT_TRUE(close_file(&first));
  EXPECT_EQ(lock_for_update(second), LockResult::kLocked);
  EXPECT_TRUE(close_file(&second));
}

TEST_F(Platform, ReplaceMovesTheNewFileOverTheOldAndClosesBoth) {
  write("CQWW.CTY", "old");
  PlatformFile original;
  ASSERT_EQ(open_for_update("CQWW.CTY", &original).problem,
            FileProblem::kNone);
  PlatformFile new_file;
  ASSERT_EQ(create_new_file("CQWW.T00", &new_file).problem,
            FileProblem::kNone);
  ASSERT_TRUE(write_all(new_file, "new", 3));
  ASSERT_TRUE(sync_to_disk(new_file));
  ASSERT_EQ(replace_file("CQWW.T00", &new_file, "CQWW.CTY", &original).problem,
            FileProblem::kNone);
  EXPECT_EQ(new_file.handle, -1);
  EXPECT_EQ(original.handle, -1);
  EXPECT_EQ(read("CQWW.CTY"), "new");
  EXPECT_FALSE(name_exists("CQWW.T00"));
}

TEST_F(Platform, NewFileGetsTheOriginalsBitsAndNeverWider) {
  for (mode_t mode : {0600, 0640, 0444, 0604}) {
    write("original", "data");
    ASSERT_EQ(chmod("original", mode), 0);
    PlatformFile original;
    PlatformFile copy;
    ASSERT_EQ(open_for_reading("original", &original).problem,
              FileProblem::kNone);
    ASSERT_EQ(create_new_file("copy", &copy).problem, FileProblem::kNone);
    copy_owner_and_permissions(original, copy);
    struct stat status;
    ASSERT_EQ(stat("copy", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
    close_file(&original);
    close_file(&copy);
    std::remove("original");
    std::remove("copy");
  }
}

}  // namespace
