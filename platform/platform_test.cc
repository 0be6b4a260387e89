#include "platform/platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace roriro {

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

TEST_F(Platform, FailedReadsAndWritesSayWhyAndNeverPassForTheEnd) {
  PlatformFile written;
  ASSERT_EQ(create_new_file("new", &written).problem, FileProblem::kNone);
  ASSERT_EQ(write_all(written, "data", 4).problem, FileProblem::kNone);
  // A handle opened for writing only cannot be read: a real failure, which
  // must not be taken for the end of the file.
  char buffer[16];
  std::size_t count = 99;
  FileError error = read_some(written, buffer, sizeof buffer, &count);
  EXPECT_EQ(error.problem, FileProblem::kOther);
  EXPECT_EQ(error.reason, "Bad file descriptor");
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(close_file(&written).problem, FileProblem::kNone);

  PlatformFile reading;
  ASSERT_EQ(open_for_reading("new", &reading).problem, FileProblem::kNone);
  EXPECT_EQ(write_all(reading, "more", 4).reason, "Bad file descriptor");
  ASSERT_EQ(read_some(reading, buffer, sizeof buffer, &count).problem,
            FileProblem::kNone);
  EXPECT_EQ(std::string(buffer, count), "data");
  ASSERT_EQ(read_some(reading, buffer, sizeof buffer, &count).problem,
            FileProblem::kNone);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(close_file(&reading).problem, FileProblem::kNone);

  EXPECT_EQ(remove_file("gone").problem, FileProblem::kMissing);
  EXPECT_EQ(remove_file("new").problem, FileProblem::kNone);
  EXPECT_FALSE(name_exists("new"));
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

// Whether another process could take a classic POSIX record lock of this
// type on the run lock's byte, as wineserver does for a run of the Windows
// build under Wine (a write lock through a writable handle, a read lock
// through a read-only one) and as NFS does for another machine.
bool record_lock_possible(const char* name, short type) {
  pid_t child = fork();
  if (child == 0) {
    int fd = open(name, type == F_WRLCK ? O_RDWR : O_RDONLY);
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(kRunLockByte);
    range.l_len = 1;
    _exit(fd >= 0 && fcntl(fd, F_SETLK, &range) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Holds a classic record lock in a child process until the pipe closes.
struct LockHolder {
  pid_t pid = -1;
  int release = -1;
};

LockHolder hold_record_lock(const char* name, short type) {
  int ready[2];
  int release[2];
  EXPECT_EQ(pipe(ready), 0);
  EXPECT_EQ(pipe(release), 0);
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(release[1]);
    int fd = open(name, type == F_WRLCK ? O_RDWR : O_RDONLY);
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(kRunLockByte);
    range.l_len = 1;
    char done = fcntl(fd, F_SETLK, &range) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &done, 1);
    (void)!::read(release[0], &done, 1);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char done = 0;
  EXPECT_EQ(::read(ready[0], &done, 1), 1);
  EXPECT_EQ(done, 'y');
  close(ready[0]);
  return {child, release[1]};
}

void let_go(LockHolder* holder) {
  close(holder->release);
  waitpid(holder->pid, nullptr, 0);
}

TEST_F(Platform, RunLockMeetsOtherRunsAndOtherSystemsRecordLocks) {
  write("RORIRO.PRE", "table");
  PlatformFile first;
  PlatformFile second;
  ASSERT_EQ(lock_for_run("RORIRO.PRE", &first), LockResult::kLocked);
  EXPECT_EQ(lock_for_run("RORIRO.PRE", &second), LockResult::kBusy);
  // Reading the table opens and closes the file again; a process-wide
  // record lock would be dropped by that close.
  PlatformFile reading;
  ASSERT_EQ(open_for_reading("RORIRO.PRE", &reading).problem,
            FileProblem::kNone);
  close_file(&reading);
  EXPECT_FALSE(record_lock_possible("RORIRO.PRE", F_RDLCK));
  EXPECT_FALSE(record_lock_possible("RORIRO.PRE", F_WRLCK));
  EXPECT_EQ(close_file(&first).problem, FileProblem::kNone);
  EXPECT_TRUE(record_lock_possible("RORIRO.PRE", F_WRLCK));

  // The other way round: a run of the other build holds it.
  for (short type : {F_WRLCK, F_RDLCK}) {
    LockHolder holder = hold_record_lock("RORIRO.PRE", type);
    EXPECT_EQ(lock_for_run("RORIRO.PRE", &second), LockResult::kBusy) << type;
    let_go(&holder);
    ASSERT_EQ(lock_for_run("RORIRO.PRE", &second), LockResult::kLocked) << type;
    close_file(&second);
  }
}

TEST_F(Platform, ReplacingRenameMovesTheNewFileOverTheOld) {
  write("CQWW.CTY", "old");
  write("new", "new");
  ASSERT_EQ(rename_replacing("new", "CQWW.CTY").problem, FileProblem::kNone);
  EXPECT_EQ(read("CQWW.CTY"), "new");
  EXPECT_FALSE(name_exists("new"));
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

}  // namespace roriro
