// Makes each step after the backup fail, for real where the operating
// system can be made to, and checks that the folder ends as it began.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/scratch_folder.h"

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
    return mount("tmpfs", folder_.c_str(), "tmpfs",
                 MS_REMOUNT | MS_RDONLY, nullptr) == 0;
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
  const std::string reason = testing_windows_build() ? "Permission denied"
                                                     : "Read-only file system";
  EXPECT_EQ(result.err,
            "\nError: File CQWW.CTY could not be backed up into file "
            "CQWW.OLD: " + reason + ".\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(contents(), before);
}

TEST_F(FailurePoints, EveryTemporaryNameTakenRestoresTheCountryFile) {
  Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "CQWW.T%02d", i);
    before[name] = "<folder>";
  }
  lay_out(before);
  ChildResult result = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(result.out,
            kPrompts + kStation + kWorking + backed_up("CQWW.CTY", "CQWW.OLD"));
  EXPECT_EQ(result.err,
            "\nError opening file 'CQWW.CTY' for writing.\n"
            "File CQWW.CTY restored from CQWW.OLD.\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(contents(), before);
}

TEST_F(FailurePoints, WriteFailureLeavesTheFolderAsItWas) {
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
    // As a shell's `ulimit -f` leaves it: the program must not die of it.
    // Under Wine the signal reaches Wine itself, which no Windows program
    // can tell to ignore it.
    child.file_size_signal = limit == 100 && !testing_windows_build();
    ChildResult result = run_with(child);
    EXPECT_EQ(result.out, kPrompts + kStation + kWorking +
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

TEST_F(FailurePoints, EveryFailureAfterTheBackupRestoresTheCountryFile) {
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  const std::string restored = "File CQWW.CTY restored from CQWW.OLD.\n";
  const std::string write_error = "\nError writing to file CQWW.\n";
  const std::string not_replaced =
      "\nError: File CQWW.CTY could not be replaced by the new file: "
      "Input/output error.\n";
  const std::string notes = missing("ZZ     ");
  const struct {
    const char* fault;
    std::string notes;
    std::string err;
  } rows[] = {
      {"create", "", "\nError opening file 'CQWW.CTY' for writing.\n"},
      // The first two reads are the location file's, the third the
      // country file's.
      {"read#3", "", "\nError reading file CQWW.OLD.\n"},
      {"write", notes, write_error},
      {"sync", notes, write_error},
      // The new file is closed as it takes its name.
      {"close", notes, not_replaced},
      {"replace", notes, not_replaced},
      // Where the file system has no hard links the country file is moved to
      // the backup name, and moved back.
      {"link,write", notes, write_error},
      {"link,sync", notes, write_error},
      {"link,replace", notes, not_replaced},
  };
  for (const auto& row : rows) {
    // Windows closes the new file only once it has its name, so a failed
    // close there comes too late to matter.
    if (testing_windows_build() && std::string(row.fault) == "close") continue;
    lay_out(before);
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.environment = {{"RORIRO_FAULT", row.fault}};
    ChildResult result = run_with(child, roriro_faults());
    EXPECT_EQ(result.out, kPrompts + kStation + kWorking +
                              backed_up("CQWW.CTY", "CQWW.OLD") + row.notes)
        << row.fault;
    EXPECT_EQ(result.err, row.err + restored) << row.fault;
    EXPECT_EQ(result.status, 255) << row.fault;
    EXPECT_EQ(contents(), before) << row.fault;
  }
}

TEST_F(FailurePoints, FailedRestoreSaysWhereTheDataIs) {
  const struct {
    const char* fault;
    std::string err;
    Folder after;
  } rows[] = {
      // The moved country file cannot be moved back (the first rename made
      // the backup).
      {"link,sync,rename#2",
       "File CQWW.CTY could not be restored; your data is in CQWW.OLD.\n",
       {{"RORIRO.PRE", kLocations}, {"CQWW.OLD", kCountryFile}}},
      // The backup's second name cannot be removed.
      {"sync,remove#1",
       "File CQWW.CTY is as it was; CQWW.OLD is left for the next run to "
       "take over.\n",
       {{"RORIRO.PRE", kLocations},
        {"CQWW.CTY", kCountryFile},
        {"CQWW.OLD", kCountryFile}}},
  };
  for (const auto& row : rows) {
    lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.environment = {{"RORIRO_FAULT", row.fault}};
    ChildResult result = run_with(child, roriro_faults());
    EXPECT_EQ(result.err, "\nError writing to file CQWW.\n" + row.err)
        << row.fault;
    EXPECT_EQ(result.status, 255) << row.fault;
    EXPECT_EQ(contents(), row.after) << row.fault;
  }
}

TEST_F(FailurePoints, RefusedBackupSaysWhyAndMovesNothing) {
  // A backup refused for another reason than an existing backup: the
  // system's reason, and nothing moved.
  const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
  lay_out(before);
  ChildRun child;
  child.arguments = {"CQWW"};
  child.input = "49 123\n";
  child.environment = {{"RORIRO_FAULT", "link,rename"}};
  ChildResult result = run_with(child, roriro_faults());
  EXPECT_EQ(result.out, kPrompts + kStation + kWorking);
  EXPECT_EQ(result.err,
            "\nError: File CQWW.CTY could not be backed up into file "
            "CQWW.OLD: Input/output error.\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(contents(), before);
}

TEST_F(FailurePoints, TakenTemporaryNamesAreLeftAlone) {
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
