// Kills the program at many moments of a long run. Whenever it dies, the
// country file must hold either the original or the complete new file, and
// the next run must put the folder back and finish the update.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

// The real country file repeated to at least this many bytes, so that a
// run lasts long enough to be caught part way.
std::string large_country_file(std::size_t size) {
  const std::string one_copy =
      read_file_bytes(std::string(RORIRO_TESTDATA) + "/CQWW.CTY");
  std::string file;
  while (file.size() < size) file += one_copy;
  return file;
}

class CrashSafety : public ScratchFolderTest {
 protected:
  // Kills runs at many moments; where the file system refuses hard links
  // (the fault-injection build told to refuse them), the original moves to
  // the backup name only once the new file is complete.
  void kill_at_many_moments(const std::string& binary,
                            const std::map<std::string, std::string>& faults);
};

TEST_F(CrashSafety, KillAtAnyMomentLosesNothingAndTheNextRunFinishes) {
  kill_at_many_moments(roriro(), {});
}

TEST_F(CrashSafety, KillAtAnyMomentWithoutHardLinksLosesNothing) {
  kill_at_many_moments(roriro_faults(), {{"RORIRO_FAULT", "link"}});
}

// Looks at the folder over and over during a whole run without hard links:
// the country file is missing only between the two moves at its end.
TEST_F(CrashSafety, WithoutHardLinksTheCountryFileKeepsItsNameThroughout) {
  const std::string original = large_country_file(30'000'000);
  lay_out({{"RORIRO.PRE",
            read_file_bytes(std::string(RORIRO_TESTDATA) + "/RORIRO.PRE")},
           {"CQWW.CTY", original}});
  ChildRun child;
  child.directory = folder_;
  child.arguments = {"CQWW"};
  child.input = "49 123\n";
  child.environment = {{"RORIRO_FAULT", "link"}};
  // Nothing reads the pipe while the folder is watched.
  child.output_file = "/dev/null";
  StartedChild run = start_child(roriro_faults(), child);
  const std::string country_file = folder_ + "/CQWW.CTY";
  int samples = 0;
  int missing = 0;
  int status = 0;
  while (waitpid(run.pid, &status, WNOHANG) == 0) {
    ++samples;
    if (access(country_file.c_str(), F_OK) != 0) ++missing;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  run.pid = -1;
  finish_child(&run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::printf("%d of %d looks found no CQWW.CTY\n", missing, samples);
  EXPECT_GT(samples, 20);
  // Moving the original away first would leave the name empty for nearly
  // the whole run; between the two moves it is a moment (a few looks under
  // Wine, whose moves go through its server).
  EXPECT_LT(missing * 20, samples);
  EXPECT_EQ(contents()["CQWW.OLD"], original);
}

void CrashSafety::kill_at_many_moments(
    const std::string& binary,
    const std::map<std::string, std::string>& faults) {
  const std::string data = RORIRO_TESTDATA;
  const std::string locations = read_file_bytes(data + "/RORIRO.PRE");
  const std::string original = large_country_file(10'000'000);

  lay_out({{"RORIRO.PRE", locations}, {"CQWW.CTY", original}});
  ChildRun whole;
  whole.arguments = {"CQWW"};
  whole.input = "49 123\n";
  whole.environment = faults;
  auto started = std::chrono::steady_clock::now();
  ChildResult first = run_with(whole, binary);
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
  int between_moves = 0;
  auto kill_after = [&](long long microseconds, const std::string& kill) {
    lay_out({{"RORIRO.PRE", locations}, {"CQWW.CTY", original}});
    ChildRun child = whole;
    child.kill_after_microseconds = microseconds;
    run_with(child, binary);

    Folder folder = contents();
    EXPECT_EQ(folder["RORIRO.PRE"], locations) << kill;
    if (folder.count("CQWW.CTY") == 0) {
      // Killed between the two moves without hard links: the original
      // under the backup name, the complete new file under its own; the
      // next run moves nothing and says what it found.
      ASSERT_FALSE(faults.empty()) << kill;
      const std::string temporary = "CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp";
      EXPECT_EQ(folder, (Folder{{"RORIRO.PRE", locations},
                                {"CQWW.OLD", original},
                                {temporary, rewritten}}))
          << kill;
      ChildResult next = run_with(whole, binary);
      EXPECT_EQ(next.status, 255) << kill;
      EXPECT_EQ(contents(), folder) << kill;
      ++between_moves;
      return;
    }
    EXPECT_TRUE(folder["CQWW.CTY"] == original ||
                folder["CQWW.CTY"] == rewritten)
        << kill;
    if (folder == updated) {
      ++finished;
      return;
    }
    bool traces = folder.size() > 2;
    traces ? ++interrupted : ++untouched;

    ChildResult next = run_with(whole, binary);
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
  std::printf(
      "kills: %d before the backup, %d during the update, %d between "
      "the two moves, %d after it\n",
      untouched, interrupted, between_moves, finished);
  // A sweep that never landed in a phase proved nothing about it.
  EXPECT_GT(untouched, 0) << "no kill came before the backup";
  EXPECT_GT(interrupted, 0) << "no kill came during the update";
  EXPECT_GT(finished, 0) << "no kill came after the update";
}

// What lies in the folder decides what the next run does: only traces that
// this program alone leaves are cleared, and with the country file missing
// nothing moves at all.
TEST_F(CrashSafety, OnlyTheProgramsOwnTracesAreCleared) {
  const std::string temporary = "CQWW.CTY.roriro-0123456789abcdef.tmp";
  const std::string masked = "CQWW.CTY.roriro-XXXXXXXXXXXXXXXX.tmp";
  const std::string not_found = "\nFile CQWW.CTY not found. Program aborted.\n";
  const std::string backup_found =
      "\nFile CQWW.OLD found. Delete or rename this file before continuing.\n"
      "This ensures that old versions of CQWW.CTY are not lost.\n";
  const std::string put_back =
      "\nFile CQWW.CTY put back as it was before an interrupted run.\n";
  const std::string done = backed_up("CQWW.CTY", "CQWW.OLD") +
                           missing("ZZ     ") + closing("CQWW.CTY", "CT");
  const Folder updated{{"RORIRO.PRE", kLocations},
                       {"CQWW.CTY", kHeadedCountryFile},
                       {"CQWW.OLD", kCountryFile}};
  const struct {
    const char* why;
    Folder folder;
    bool backup_linked;  // CQWW.OLD a second name of CQWW.CTY
    std::string out;
    int status;
    Folder after;  // names masked
  } rows[] = {
      {"the operator's own hard-link backup and own CQWW.T05",
       {{"RORIRO.PRE", kLocations},
        {"CQWW.CTY", kCountryFile},
        {"CQWW.T05", "the operator's"}},
       true,
       backup_found,
       1,
       {{"RORIRO.PRE", kLocations},
        {"CQWW.CTY", kCountryFile},
        {"CQWW.OLD", kCountryFile},
        {"CQWW.T05", "the operator's"}}},
      {"a run killed after linking the backup",
       {{"RORIRO.PRE", kLocations},
        {"CQWW.CTY", kCountryFile},
        {temporary, "half a new file"}},
       true,
       put_back + done,
       0,
       updated},
      {"a run killed before linking the backup",
       {{"RORIRO.PRE", kLocations},
        {"CQWW.CTY", kCountryFile},
        {temporary, "half a new file"}},
       false,
       put_back + done,
       0,
       updated},
      {"country file deleted, a temporary file left",
       {{"RORIRO.PRE", kLocations}, {temporary, "half a new file"}},
       false,
       not_found + "Found instead: " + masked + ". Nothing was moved.\n",
       255,
       {{"RORIRO.PRE", kLocations}, {masked, "half a new file"}}},
      {"country file deleted, last run's backup and a temporary file left",
       {{"RORIRO.PRE", kLocations},
        {"CQWW.OLD", kCountryFile},
        {temporary, kHeadedCountryFile}},
       false,
       not_found + "Found instead: CQWW.OLD, " + masked +
           ". Nothing was moved; CQWW.OLD holds CQWW.CTY as it was before the "
           "last run.\n",
       255,
       {{"RORIRO.PRE", kLocations},
        {"CQWW.OLD", kCountryFile},
        {masked, kHeadedCountryFile}}},
  };
  for (const auto& row : rows) {
    lay_out(row.folder);
    if (row.backup_linked) {
      ASSERT_EQ(link((folder_ + "/CQWW.CTY").c_str(),
                     (folder_ + "/CQWW.OLD").c_str()),
                0)
          << row.why;
    }
    ChildResult result = run({"CQWW"}, "49 123\n");
    EXPECT_EQ(result.out, kPrompts + kStation + kWorking + row.out) << row.why;
    EXPECT_EQ(result.err, "") << row.why;
    EXPECT_EQ(result.status, row.status) << row.why;
    EXPECT_EQ(contents(), row.after) << row.why;
  }
}

}  // namespace

}  // namespace roriro
