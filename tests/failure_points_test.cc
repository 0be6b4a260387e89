// Makes each step after the backup fail, for real where the operating
// system can be made to, and checks that the folder ends as it began.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

using FailurePoints = ScratchFolderTest;

// A small file system of its own over a folder, for a disk that is really
// full or really read-only. Needs root; the test is skipped without it.
class SmallFileSystem : public ScratchFolderTest {
 protected:
  bool mount_small_file_system(const char* size) {
    if (geteuid() != 0) return false;
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, size) == 0;
    return mounted_;
  }
  bool make_read_only() {
    return mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                 nullptr) == 0;
  }
  void TearDown() override {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    ScratchFolderTest::TearDown();
  }
  void lay_out_inside(const Folder& files) {
    for (const auto& [name, bytes] : files) {
      write_file_bytes(folder_ + "/" + name, bytes);
    }
  }
  bool mounted_ = false;
};

TEST_F(SmallFileSystem, FullDiskRestoresTheCountryFile) {
  if (!mount_small_file_system("size=100k")) GTEST_SKIP() << "cannot mount";
  const std::string data = RORIRO_TESTDATA;
  const Folder before{{"RORIRO.PRE", read_file_bytes(data + "/RORIRO.PRE")},
                      {"CQWW.CTY", read_file_bytes(data + "/CQWW.CTY")}};
  lay_out_inside(before);
  ChildResult result = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(result.err,
            "\nError writing to file CQWW.\n"
            "File CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp: No space left on "
            "device.\n"
            "File CQWW.CTY restored from CQWW.OLD.\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(contents(), before);
}

TEST_F(SmallFileSystem, ReadOnlyDiskChangesNothing) {
  if (!mount_small_file_system("size=1m")) GTEST_SKIP() << "cannot mount";
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  lay_out_inside(before);
  ASSERT_TRUE(make_read_only());
  ChildResult result = run({"CQWW"}, "49 123\n");
  // The backup is refused with the system's own reason, and nothing moves.
  EXPECT_EQ(result.out, kPrompts + kStation + kWorking);
  // Wine reports read-only media as a plain "access denied".
  const std::string reason =
      testing_windows_build() ? "Permission denied" : "Read-only file system";
  EXPECT_EQ(result.err,
            "\nError: File CQWW.CTY could not be backed up into file "
            "CQWW.OLD: " +
                reason + ".\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(contents(), before);
}

// The temporary name every new country file is written under.
const char kNewFile[] = "CQWW.CTY.roriro-*.tmp";

std::string on_new_file(const std::string& operation) {
  return operation + ":" + kNewFile;
}

TEST_F(FailurePoints, FailuresBeforeTheBackupAreNamedAndNothingMoves) {
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  const std::string new_file_failed =
      "\nError opening file 'CQWW.CTY' for writing.\n"
      "File CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp: Input/output error.\n";
  const EndToEndCase cases[] = {
      {.name = "the new file cannot be made",
       .out = kPrompts + kStation + kWorking,
       .err = new_file_failed,
       .status = 255,
       .files_out = before,
       .fault = on_new_file("create")},
      {.name = "the location file cannot be read",
       .out = "",
       .err = "\nError reading file RORIRO.PRE.\n"
              "File RORIRO.PRE: Input/output error.\n",
       .status = 255,
       .files_out = before,
       .fault = "read:RORIRO.PRE"},
      // The location file is read whole; the country file is the next to
      // be opened.
      {.name = "the country file cannot be opened",
       .out = kPrompts + kStation + kWorking,
       .err = "\nError: File CQWW.CTY could not be opened: Input/output "
              "error.\n",
       .status = 255,
       .files_out = before,
       .fault = "open_read:CQWW.CTY"},
      // A new file that cannot be told apart from one swapped in later is
      // never used or removed: it stays for the next run to clear.
      {.name = "the new file cannot be identified",
       .out = kPrompts + kStation + kWorking,
       .err = new_file_failed,
       .status = 255,
       .files_out = {{"RORIRO.PRE", kLocations},
                     {"CQWW.CTY", kCountryFile},
                     {"CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp", ""}},
       .fault = on_new_file("identify")},
  };
  // Each from the same folder and answers.
  for (EndToEndCase expected : cases) {
    expected.files_in = before;
    expected.arguments = {"CQWW"};
    expected.answers = "49 123\n";
    check(expected);
  }
}

TEST_F(FailurePoints, WriteFailureLeavesTheFolderAsItWas) {
  // A file-size limit makes the new file's writes fail for real, as a full
  // disk would: at once, part way, and on the very last byte.
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  // Wine gives a file-size limit as a general failure.
  const std::string too_large =
      testing_windows_build() ? "General failure" : "File too large";
  for (long long limit :
       {0LL, 100LL, static_cast<long long>(kHeadedCountryFile.size()) - 1}) {
    ChildRun settings;
    settings.file_size_limit = limit;
    // As a shell's `ulimit -f` leaves it: the program must not die of it.
    // Under Wine the signal reaches Wine itself, which no Windows program
    // can tell to ignore it.
    settings.file_size_signal = limit == 100 && !testing_windows_build();
    check({.name = "limit " + std::to_string(limit),
           .files_in = before,
           .arguments = {"cqww"},
           .answers = "49 123\n",
           .out = kPrompts + kStation + kWorking +
                  backed_up("CQWW.CTY", "CQWW.OLD") + missing("ZZ     "),
           .err = "\nError writing to file CQWW.\n"
                  "File CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp: " +
                  too_large +
                  ".\n"
                  "File CQWW.CTY restored from CQWW.OLD.\n",
           .status = 255,
           .files_out = before},
          settings);
  }
}

TEST_F(FailurePoints, EveryFailureAfterTheBackupRestoresTheCountryFile) {
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  const std::string restored = "File CQWW.CTY restored from CQWW.OLD.\n";
  const std::string write_error =
      "\nError writing to file CQWW.\n"
      "File CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp: Input/output error.\n";
  const std::string not_replaced =
      "\nError: File CQWW.CTY could not be replaced by the new file: "
      "Input/output error.\n";
  const std::string backup = backed_up("CQWW.CTY", "CQWW.OLD");
  const std::string notes = missing("ZZ     ");
  const struct {
    std::string fault;
    std::string out;
    std::string err;
  } rows[] = {
      {"read:CQWW.CTY", backup,
       "\nError reading file CQWW.OLD.\nFile CQWW.CTY: Input/output error.\n"},
      {on_new_file("write"), backup + notes, write_error},
      {on_new_file("sync"), backup + notes, write_error},
      // Closing counts as writing: some network file systems tell of a
      // failed write only then.
      {on_new_file("close"), backup + notes, write_error},
      {on_new_file("replace"), backup + notes, not_replaced},
      // Where the file system has no hard links the new file is written
      // whole before the country file moves to the backup name.
      {"link," + on_new_file("write"), notes, write_error},
      {"link," + on_new_file("sync"), notes, write_error},
      {"link," + on_new_file("close"), notes, write_error},
      // The country file has moved to the backup name; the new file cannot
      // take its place, and it moves back.
      {"link," + on_new_file("rename"), notes, not_replaced},
  };
  for (const auto& row : rows) {
    check({.name = row.fault,
           .files_in = before,
           .arguments = {"CQWW"},
           .answers = "49 123\n",
           .out = kPrompts + kStation + kWorking + row.out,
           .err = row.err + restored,
           .status = 255,
           .files_out = before,
           .fault = row.fault});
  }
}

TEST_F(FailurePoints, FailedRestoreSaysWhereTheDataIs) {
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  const std::string start = kPrompts + kStation + kWorking;
  const std::string written =
      start + backed_up("CQWW.CTY", "CQWW.OLD") + missing("ZZ     ");
  const std::string write_error =
      "\nError writing to file CQWW.\n"
      "File CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp: Input/output error.\n";
  const EndToEndCase cases[] = {
      // Without hard links: the country file has moved to the backup name,
      // the new file cannot take its place, and the original cannot move
      // back.
      {.name = "without links, neither move",
       .out = start + missing("ZZ     "),
       .err = "\nError: File CQWW.CTY could not be replaced by the new file: "
              "Input/output error.\n"
              "File CQWW.CTY could not be restored; your data is in "
              "CQWW.OLD.\n",
       .status = 255,
       .files_out = {{"RORIRO.PRE", kLocations}, {"CQWW.OLD", kCountryFile}},
       .fault = "link," + on_new_file("rename") + ",rename:CQWW.OLD"},
      // The backup's second name cannot be removed.
      {.name = "the backup's second name stays",
       .out = written,
       .err = write_error +
              "File CQWW.CTY is as it was; CQWW.OLD, a second name of it, "
              "could not be removed.\n",
       .status = 255,
       .files_out = {{"RORIRO.PRE", kLocations},
                     {"CQWW.CTY", kCountryFile},
                     {"CQWW.OLD", kCountryFile}},
       .fault = on_new_file("sync") + ",remove:CQWW.OLD"},
      // The half-written new file cannot be removed: the country file is
      // back all the same, and the next run clears the leftover.
      {.name = "the new file stays",
       .out = written,
       .err = write_error + "File CQWW.CTY restored from CQWW.OLD.\n",
       .status = 255,
       .files_out = {{"RORIRO.PRE", kLocations},
                     {"CQWW.CTY", kCountryFile},
                     {"CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp",
                      kHeadedCountryFile}},
       .fault = on_new_file("sync") + "," + on_new_file("remove")},
  };
  // Each from the same folder and answers.
  for (EndToEndCase expected : cases) {
    expected.files_in = before;
    expected.arguments = {"CQWW"};
    expected.answers = "49 123\n";
    check(expected);
  }
}

TEST_F(FailurePoints, RefusedBackupSaysWhyAndMovesNothing) {
  // Without hard links the backup is made by a move once the new file is
  // complete; a move refused for another reason than an existing backup
  // gives the system's reason, and nothing moves.
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  check({.name = "the country file cannot move",
         .files_in = before,
         .arguments = {"CQWW"},
         .answers = "49 123\n",
         .out = kPrompts + kStation + kWorking + missing("ZZ     "),
         .err = "\nError: File CQWW.CTY could not be backed up into file "
                "CQWW.OLD: Input/output error.\n",
         .status = 255,
         .files_out = before,
         .fault = "link,rename:CQWW.CTY"});
}

TEST_F(FailurePoints, TakenTemporaryNamesAreLeftAlone) {
  Folder before{{"RORIRO.PRE", kLocations},
                {"CQWW.CTY", kCountryFile},
                {"CQWW.T00", "someone's file"},
                {"CQWW.T01", "<folder>"}};
  EndToEndCase expected = usual_update("old temporary names", "49 123\n");
  expected.files_in = before;
  expected.files_out["CQWW.T00"] = "someone's file";
  expected.files_out["CQWW.T01"] = "<folder>";
  check(expected);
}

}  // namespace

}  // namespace roriro
