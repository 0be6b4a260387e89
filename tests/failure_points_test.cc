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
  // Write access is denied, which stops the run before the backup.
  EXPECT_EQ(result.out,
            kPrompts + kWorking +
                "\nFile CQWW.OLD found. Delete or rename this file before "
                "continuing.\nThis ensures that old versions of CQWW.CTY are "
                "not lost.\n");
  EXPECT_EQ(result.err, "");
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
            kPrompts + kWorking + backed_up("CQWW.CTY", "CQWW.OLD"));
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
    ChildResult result = run_with(child);
    EXPECT_EQ(result.out, kPrompts + kWorking +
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
  const std::string notes = missing("ZZ     ");
  const struct {
    const char* fault;
    std::string notes;
    std::string err;
  } rows[] = {
      // The first read-open is the location file, the second the backup.
      {"open_read#2", "", "\nError: Input file 'CQWW.OLD' not found.\n"},
      {"create", "", "\nError opening file 'CQWW.CTY' for writing.\n"},
      {"read#3", "", "\nError reading file CQWW.OLD.\n"},
      {"write", notes, write_error},
      {"sync", notes, write_error},
      {"close", notes, write_error},
      // The first rename makes the backup, the second puts the new file in
      // place.
      {"rename#2", notes, write_error},
  };
  for (const auto& row : rows) {
    lay_out(before);
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.environment = {{"RORIRO_FAULT", row.fault}};
    ChildResult result = run_with(child, roriro_faults());
    EXPECT_EQ(result.out, kPrompts + kWorking +
                              backed_up("CQWW.CTY", "CQWW.OLD") + row.notes)
        << row.fault;
    EXPECT_EQ(result.err, row.err + restored) << row.fault;
    EXPECT_EQ(result.status, 255) << row.fault;
    EXPECT_EQ(contents(), before) << row.fault;
  }
}

TEST_F(FailurePoints, FailedRestoreSaysWhereTheDataIs) {
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  ChildRun child;
  child.arguments = {"CQWW"};
  child.input = "49 123\n";
  child.environment = {{"RORIRO_FAULT", "sync,rename#2"}};
  ChildResult result = run_with(child, roriro_faults());
  EXPECT_EQ(result.err,
            "\nError writing to file CQWW.\n"
            "File CQWW.CTY could not be restored; your data is in CQWW.OLD.\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                {"CQWW.OLD", kCountryFile}}));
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
