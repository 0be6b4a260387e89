// Kills the program at many moments of a long run. Whenever it dies, the
// country file must hold either the original or the complete new file, and
// the next run must put the folder back and finish the update.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/scratch_folder.h"

namespace {

using CrashSafety = ScratchFolderTest;

TEST_F(CrashSafety, KillAtAnyMomentLosesNothingAndTheNextRunFinishes) {
  const std::string data = RORIRO_TESTDATA;
  const std::string locations = read_file_bytes(data + "/RORIRO.PRE");
  const std::string one_copy = read_file_bytes(data + "/CQWW.CTY");
  std::string original;
  while (original.size() < 10'000'000) original += one_copy;

  lay_out({{"RORIRO.PRE", locations}, {"CQWW.CTY", original}});
  auto started = std::chrono::steady_clock::now();
  ChildResult first = run({"CQWW"}, "49 123\n");
  ASSERT_EQ(first.status, 0);
  long long run_time = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - started)
                           .count();
  const std::string rewritten = contents()["CQWW.CTY"];
  ASSERT_GT(rewritten.size(), original.size() / 2);
  const Folder updated{{"RORIRO.PRE", locations},
                       {"CQWW.CTY", rewritten},
                       {"CQWW.OLD", original}};
  // What a run that finds a killed run's traces writes after "Working".
  const std::string put_back =
      "\nFile CQWW.CTY put back as it was before an interrupted run.\n";

  const int kKills = 60;
  int untouched = 0;
  int interrupted = 0;
  int finished = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    lay_out({{"RORIRO.PRE", locations}, {"CQWW.CTY", original}});
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    // Spread over the whole run and half as long again, so that a run
    // slower than the first still finishes before some of them.
    child.kill_after_microseconds = run_time * 3 / 2 * kill / kKills;
    run_with(child);

    Folder folder = contents();
    ASSERT_EQ(folder.count("CQWW.CTY"), 1u) << "kill " << kill;
    EXPECT_TRUE(folder["CQWW.CTY"] == original ||
                folder["CQWW.CTY"] == rewritten)
        << "kill " << kill;
    EXPECT_EQ(folder["RORIRO.PRE"], locations) << "kill " << kill;
    if (folder == updated) {
      ++finished;
      continue;
    }
    bool traces = folder.size() > 2;
    traces ? ++interrupted : ++untouched;

    ChildResult next = run({"CQWW"}, "49 123\n");
    EXPECT_EQ(next.status, 0) << "kill " << kill;
    EXPECT_EQ(next.err, "") << "kill " << kill;
    EXPECT_EQ(next.out.find(put_back) != std::string::npos, traces)
        << "kill " << kill;
    EXPECT_TRUE(contents() == updated) << "kill " << kill;
  }
  std::printf("kills: %d before the backup, %d during the update, %d after "
              "it\n",
              untouched, interrupted, finished);
  // A sweep that never landed in a phase proved nothing about it.
  EXPECT_GT(untouched, 0) << "no kill came before the backup";
  EXPECT_GT(interrupted, 0) << "no kill came during the update";
  EXPECT_GT(finished, 0) << "no kill came after the update";
}

}  // namespace
