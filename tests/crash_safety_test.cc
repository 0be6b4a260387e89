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

  int untouched = 0;
  int interrupted = 0;
  int finished = 0;
  auto kill_after = [&](long long microseconds, const std::string& kill) {
    lay_out({{"RORIRO.PRE", locations}, {"CQWW.CTY", original}});
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.kill_after_microseconds = microseconds;
    run_with(child);

    Folder folder = contents();
    ASSERT_EQ(folder.count("CQWW.CTY"), 1u) << kill;
    EXPECT_TRUE(folder["CQWW.CTY"] == original ||
                folder["CQWW.CTY"] == rewritten)
        << kill;
    EXPECT_EQ(folder["RORIRO.PRE"], locations) << kill;
    if (folder == updated) {
      ++finished;
      return;
    }
    bool traces = folder.size() > 2;
    traces ? ++interrupted : ++untouched;

    ChildResult next = run({"CQWW"}, "49 123\n");
    EXPECT_EQ(next.status, 0) << kill;
    EXPECT_EQ(next.err, "") << kill;
    EXPECT_EQ(next.out.find(put_back) != std::string::npos, traces) << kill;
    EXPECT_TRUE(contents() == updated) << kill;
  };
  const int kKills = 60;
  for (int kill = 0; kill < kKills; ++kill) {
    // Spread over the whole run and a little beyond.
    kill_after(run_time * 12 / 10 * kill / kKills,
               "kill " + std::to_string(kill));
  }
  // On a loaded machine the runs can all take longer than the first: the
  // end gets kills of its own if the sweep missed it.
  for (int times = 2; times <= 8 && finished == 0; ++times) {
    kill_after(run_time * times, "extra kill past the end");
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
