// Kills the program at many moments of a long run. Whenever it dies, the
// operator's data must be complete under exactly one of the country file's
// name or the backup name, and a file under the country file's name must be
// either the original or the complete new file.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/scratch_folder.h"

namespace {

using CrashSafety = ScratchFolderTest;

// CQWW.T00 to CQWW.T99: a new file a kill left behind unfinished.
bool is_temporary_name(const std::string& name) {
  return name.size() == 8 && name.compare(0, 6, "CQWW.T") == 0 &&
         std::isdigit(static_cast<unsigned char>(name[6])) &&
         std::isdigit(static_cast<unsigned char>(name[7]));
}

TEST_F(CrashSafety, KillAtAnyMomentLosesNothing) {
  const std::string data = RORIRO_TESTDATA;
  const std::string locations = read_file_bytes(data + "/RORIRO.PRE");
  const std::string one_copy = read_file_bytes(data + "/CQWW.CTY");
  std::string original;
  while (original.size() < 10'000'000) original += one_copy;

  lay_out({{"RORIRO.PRE", locations}, {"CQWW.CTY", original}});
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run({"CQWW"}, "49 123\n").status, 0);
  long long run_time = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  const std::string rewritten = contents()["CQWW.CTY"];
  ASSERT_GT(rewritten.size(), original.size() / 2);

  const int kKills = 60;
  int before_backup = 0;
  int during_rewrite = 0;
  int after_rewrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    lay_out({{"RORIRO.PRE", locations}, {"CQWW.CTY", original}});
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    // Spread over the whole run and a little beyond.
    child.kill_after_microseconds = run_time * 12 / 10 * kill / kKills;
    run_with(child);

    Folder folder = contents();
    bool has_country_file = folder.count("CQWW.CTY") == 1;
    bool has_backup = folder.count("CQWW.OLD") == 1;
    if (has_country_file && !has_backup) {
      EXPECT_EQ(folder["CQWW.CTY"], original) << "kill " << kill;
      ++before_backup;
    } else if (has_backup && !has_country_file) {
      EXPECT_EQ(folder["CQWW.OLD"], original) << "kill " << kill;
      ++during_rewrite;
    } else {
      ASSERT_TRUE(has_backup && has_country_file) << "kill " << kill;
      EXPECT_EQ(folder["CQWW.OLD"], original) << "kill " << kill;
      EXPECT_TRUE(folder["CQWW.CTY"] == rewritten) << "kill " << kill;
      ++after_rewrite;
    }
    EXPECT_EQ(folder["RORIRO.PRE"], locations);
    for (const auto& [name, bytes] : folder) {
      EXPECT_TRUE(name == "RORIRO.PRE" || name == "CQWW.CTY" ||
                  name == "CQWW.OLD" || is_temporary_name(name))
          << name;
    }
  }
  std::printf("kills survived: %d (before the backup %d, during the rewrite "
              "%d, after it %d)\n",
              kKills, before_backup, during_rewrite, after_rewrite);
  // The kills must have landed in the middle of the work, not only around it.
  EXPECT_GT(during_rewrite, 0);
}

}  // namespace
