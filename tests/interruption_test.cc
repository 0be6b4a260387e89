// Interrupts runs from outside: a signal at many moments, a reader that goes
// away, standard output on a full device, and a second run in the same
// folder. Whatever happens, the folder ends as it began or completely
// updated, with no temporary file left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

const std::string kRestored = "File CQWW.CTY restored from CQWW.OLD.\n";
const std::string kInterruptedRun = "\nRun interrupted.\n" + kRestored;
const std::string kOutputLost = "\nError writing to standard output.\n";
const std::string kBusy =
    "\nFile CQWW.CTY is being updated by another run of RORIRO. Program "
    "aborted.\n";
const std::string kBackupFound =
    "\nFile CQWW.OLD found. Delete or rename this file before continuing.\n"
    "This ensures that old versions of CQWW.CTY are not lost.\n";

// The real country file repeated to at least this many bytes, so that a
// run lasts long enough to be caught part way.
std::string large_country_file(std::size_t size) {
  const std::string one_copy =
      read_file_bytes(std::string(RORIRO_TESTDATA) + "/CQWW.CTY");
  std::string file;
  while (file.size() < size) file += one_copy;
  return file;
}

std::string real_locations() {
  return read_file_bytes(std::string(RORIRO_TESTDATA) + "/RORIRO.PRE");
}

// The names in a folder, for a failure message that shows what was left.
std::string names(const Folder& folder) {
  std::string list;
  for (const auto& [name, bytes] : folder) {
    list += name + " (" + std::to_string(bytes.size()) + " bytes) ";
  }
  return list;
}

// Wine turns SIGINT into a Ctrl-C event for the program, and the folder
// comes out right, but Wine's own start-up and exit trip over the signal
// now and then: a status of Wine's making (0, 1, SIGKILL) or a process
// that never ends, which would stall the whole suite. SIGTERM and SIGHUP
// end the process with no event at all, as TerminateProcess does.
const char kWineSignals[] =
    "Wine cannot deliver a signal as a console event reliably";

class Interruption : public ScratchFolderTest {
 protected:
  // Sends the signal at moments spread over a whole run of a large country
  // file, and checks after each that the folder is as before or completely
  // updated, and that the run said which.
  void interrupt_at_many_moments(int signal);
};

void Interruption::interrupt_at_many_moments(int signal) {
  const Folder before{{"RORIRO.PRE", real_locations()},
                      {"CQWW.CTY", large_country_file(10'000'000)}};
  lay_out(before);
  auto started = std::chrono::steady_clock::now();
  const ChildResult whole = run({"CQWW"}, "49 123\n");
  const long long run_time =
      std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - started)
          .count();
  ASSERT_EQ(whole.status, 0) << whole.err;
  const Folder updated{{"RORIRO.PRE", before.at("RORIRO.PRE")},
                       {"CQWW.CTY", contents()["CQWW.CTY"]},
                       {"CQWW.OLD", before.at("CQWW.CTY")}};
  ASSERT_EQ(contents(), updated);
  ASSERT_NE(updated.at("CQWW.CTY"), before.at("CQWW.CTY"));
  const std::string backup_made = backed_up("CQWW.CTY", "CQWW.OLD");

  int as_before = 0;
  int restored = 0;
  int completed_then_ended = 0;
  int completed = 0;
  auto signal_after = [&](long long microseconds, const std::string& moment) {
    lay_out(before);
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.kill_signal = signal;
    child.kill_after_microseconds = microseconds;
    ChildResult result = run_with(child);
    const std::string where =
        moment + ", status " + std::to_string(result.status);

    Folder folder = contents();
    if (folder == updated) {
      // Once the new file has its name the update stands, and the run
      // still says so in full before it ends.
      EXPECT_TRUE(result.status == 0 || result.status == 128 + signal) << where;
      EXPECT_EQ(result.out, whole.out) << where;
      EXPECT_EQ(result.err, "") << where;
      result.status == 0 ? ++completed : ++completed_then_ended;
      return;
    }
    EXPECT_TRUE(folder == before) << where << ": " << names(folder);
    // From the backup on, the run puts the folder back itself and says so.
    if (result.out.find(backup_made) != std::string::npos) {
      EXPECT_EQ(result.status, 128 + signal) << where;
      EXPECT_EQ(result.err, kInterruptedRun) << where;
      ++restored;
      return;
    }
    // Before it, the signal ends the run with nothing to undo.
    EXPECT_EQ(result.status, 128 + signal) << where;
    EXPECT_EQ(result.err, "") << where;
    ++as_before;
  };
  const int kMoments = 15;
  for (int moment = 0; moment < kMoments; ++moment) {
    // Spread over the whole run and a little beyond.
    signal_after(run_time * 12 / 10 * moment / kMoments,
                 "moment " + std::to_string(moment));
  }
  // On a loaded machine the runs take longer than the first, or the signal
  // comes late, and the sweep can miss the very start (a signal before the
  // run has set its handler) or the end. A phase it missed gets moments of
  // its own.
  for (int extra = 0; extra < 20 && as_before == 0; ++extra) {
    signal_after(0, "extra moment at the start");
  }
  for (int times = 2; times <= 8 && completed_then_ended + completed == 0;
       ++times) {
    signal_after(run_time * times, "extra moment past the end");
  }
  std::printf(
      "%d ended before the backup, %d put back, %d completed and then ended "
      "by the signal, %d completed\n",
      as_before, restored, completed_then_ended, completed);
  // A sweep that never landed in a phase proved nothing about it.
  EXPECT_GT(as_before, 0) << "no signal came before the backup";
  EXPECT_GT(restored, 0) << "no signal came during the update";
  EXPECT_GT(completed_then_ended + completed, 0)
      << "no signal came after the update";
}

TEST_F(Interruption, CtrlCAtAnyMomentLeavesTheFolderAsBeforeOrUpdated) {
  if (testing_windows_build()) GTEST_SKIP() << kWineSignals;
  interrupt_at_many_moments(SIGINT);
}

TEST_F(Interruption, TerminationAtAnyMomentLeavesTheFolderAsBeforeOrUpdated) {
  if (testing_windows_build()) GTEST_SKIP() << kWineSignals;
  interrupt_at_many_moments(SIGTERM);
}

TEST_F(Interruption, HangUpAtAnyMomentLeavesTheFolderAsBeforeOrUpdated) {
  if (testing_windows_build()) GTEST_SKIP() << kWineSignals;
  interrupt_at_many_moments(SIGHUP);
}

TEST_F(Interruption, CtrlCWhileTheReaderLagsReportsOnlyTheInterruption) {
  if (testing_windows_build()) GTEST_SKIP() << kWineSignals;
  // A reader that has stopped reading, as a pager held on one screen does:
  // the notes fill the pipe, and the run is waiting in a write when Ctrl-C
  // comes. A write cut short by the interruption is no lost output, so the
  // run reports the interruption alone.
  const Folder before{{"RORIRO.PRE", kLocations},
                      {"CQWW.CTY", large_country_file(10'000'000)}};
  lay_out(before);
  ChildRun child;
  child.directory = folder_;
  child.arguments = {"CQWW"};
  child.input = "49 123\n";
  StartedChild started = start_child(roriro(), child);
  ASSERT_GT(started.pid, 0);
  // The pipe has filled once what it holds grows no more for a while.
  int waiting = 0;
  int still = 0;
  for (int tries = 0; tries < 1'000 && still < 10; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int now = 0;
    ioctl(started.out_pipe, FIONREAD, &now);
    still = now == waiting && now > 0 ? still + 1 : 0;
    waiting = now;
  }
  kill(started.pid, SIGINT);
  // The reader comes back only once the run has met the signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ChildResult result = finish_child(&started);

  ASSERT_EQ(still, 10) << "the pipe never filled";
  EXPECT_EQ(result.out.substr(0, kPrompts.size()), kPrompts);
  EXPECT_EQ(result.err, kInterruptedRun);
  EXPECT_EQ(result.status, 128 + SIGINT);
  Folder folder = contents();
  EXPECT_TRUE(folder == before) << names(folder);
}

TEST_F(Interruption, ClosedOutputPipeRestoresTheCountryFile) {
  // Most prefixes are missing from this location file, so the run writes
  // a note for nearly every line: megabytes of standard output.
  const Folder before{{"RORIRO.PRE", kLocations},
                      {"CQWW.CTY", large_country_file(10'000'000)}};
  lay_out(before);
  const ChildResult whole = run({"CQWW"}, "49 123\n");
  ASSERT_EQ(whole.status, 0) << whole.err;
  // Far enough from the end that the run is still writing when the reader
  // goes, whatever the pipe holds by then.
  ASSERT_GT(whole.out.size(), 2'000'000u);

  for (long long bytes : {1LL, 100LL, 4096LL, 100'000LL, 1'000'000LL}) {
    lay_out(before);
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.close_output_after_bytes = bytes;
    ChildResult result = run_with(child);
    EXPECT_NE(result.status, 128 + SIGPIPE) << bytes;
    EXPECT_EQ(result.status, 255) << bytes;
    // A reader gone during the prompts stops the run before the backup;
    // later, the backup is undone.
    EXPECT_TRUE(result.err == kOutputLost + kRestored ||
                result.err == kOutputLost)
        << bytes << ": " << result.err;
    EXPECT_EQ(result.out, whole.out.substr(0, result.out.size())) << bytes;
    Folder folder = contents();
    EXPECT_TRUE(folder == before) << bytes << ": " << names(folder);
  }
}

TEST_F(Interruption, FullStandardOutputIsAnError) {
  const Folder before{
      {"RORIRO.PRE", real_locations()},
      {"CQWW.CTY",
       read_file_bytes(std::string(RORIRO_TESTDATA) + "/CQWW.CTY")}};
  struct Row {
    std::vector<std::string> arguments;
    std::string err;
    const char* why;
  };
  const Row rows[] = {
      // The prompts are lost already, so nothing is moved at all.
      {{"CQWW"}, kOutputLost, "a whole run"},
      {{"--help"}, kOutputLost, "the help screen"},
  };
  ChildRun settings;
  settings.output_file = "/dev/full";
  for (const Row& row : rows) {
    check({.name = row.why,
           .files_in = before,
           .arguments = row.arguments,
           .answers = "49 123\n",
           .out = "",
           .err = row.err,
           .status = 255,
           .files_out = before},
          settings);
  }
}

TEST_F(Interruption, TwoRunsAtOnceUpdateTheCountryFileOnce) {
  const Folder before{{"RORIRO.PRE", real_locations()},
                      {"CQWW.CTY", large_country_file(1'000'000)}};
  lay_out(before);
  const ChildResult whole = run({"CQWW"}, "49 123\n");
  ASSERT_EQ(whole.status, 0) << whole.err;
  const Folder updated{{"RORIRO.PRE", before.at("RORIRO.PRE")},
                       {"CQWW.CTY", contents()["CQWW.CTY"]},
                       {"CQWW.OLD", before.at("CQWW.CTY")}};
  ASSERT_EQ(contents(), updated);

  const int kRounds = 30;
  int busy = 0;
  int backup_found = 0;
  for (int round = 0; round < kRounds; ++round) {
    lay_out(before);
    ChildRun child;
    child.directory = folder_;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    StartedChild first = start_child(roriro(), child);
    StartedChild second = start_child(roriro(), child);
    ChildResult results[2] = {finish_child(&first), finish_child(&second)};

    const bool first_won = results[0].status == 0;
    const ChildResult& winner = results[first_won ? 0 : 1];
    const ChildResult& loser = results[first_won ? 1 : 0];
    EXPECT_EQ(winner.status, 0) << "round " << round << ": " << winner.err;
    EXPECT_EQ(winner.out, whole.out) << "round " << round;
    EXPECT_EQ(winner.err, "") << "round " << round;
    EXPECT_EQ(loser.status, 1) << "round " << round << ": " << loser.err;
    // The other run either met the lock, or came after the update and met
    // the backup it left: both refuse without touching the folder.
    if (loser.err == kBusy) {
      ++busy;
      EXPECT_EQ(loser.out, kPrompts + kStation + kWorking) << "round " << round;
    } else {
      ++backup_found;
      EXPECT_EQ(loser.out, kPrompts + kStation + kWorking + kBackupFound)
          << "round " << round;
      EXPECT_EQ(loser.err, "") << "round " << round;
    }
    Folder folder = contents();
    EXPECT_TRUE(folder == updated)
        << "round " << round << ": " << names(folder);
  }
  std::printf("the other run: %d met the lock, %d met the backup\n", busy,
              backup_found);
}

// Which build runs: this machine's own, or the one under test (the Windows
// build under Wine in the Windows run).
struct Build {
  const char* name;
  bool native;
};

ChildRun run_in(const std::string& folder, const Build& build) {
  ChildRun child;
  child.directory = folder;
  child.arguments = {"CQWW"};
  child.input = "49 123\n";
  child.without_launcher = build.native;
  return child;
}

std::string program_of(const Build& build) {
  return build.native ? native_roriro() : roriro();
}

// Waits until a run's temporary file for the country file appears.
bool temporary_file_appears(const std::string& folder) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().filename().string().rfind("CQWW.CTY.roriro-", 0) == 0) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// The builds that meet in one folder: two Linux runs, and in the Windows
// run a Linux run and a run of RORIRO.EXE under Wine, in both orders.
std::vector<std::pair<Build, Build>> meeting_builds() {
  const Build linux_build{"Linux", true};
  const Build tested{"RORIRO.EXE under Wine", false};
  if (!testing_windows_build()) return {{linux_build, linux_build}};
  return {{linux_build, tested}, {tested, linux_build}};
}

// The first run is stopped (SIGSTOP) the moment its temporary file appears,
// so it holds the folder while the second comes: the second must be turned
// away, touch nothing, and the first must then finish the update.
TEST_F(Interruption, ARunOfEitherBuildIsTurnedAwayWhileAnotherIsAtWork) {
  const Folder before{{"RORIRO.PRE", real_locations()},
                      {"CQWW.CTY", large_country_file(3'000'000)}};
  lay_out(before);
  const ChildResult whole = run({"CQWW"}, "49 123\n");
  ASSERT_EQ(whole.status, 0) << whole.err;
  const Folder updated{{"RORIRO.PRE", before.at("RORIRO.PRE")},
                       {"CQWW.CTY", contents()["CQWW.CTY"]},
                       {"CQWW.OLD", before.at("CQWW.CTY")}};
  const int kRounds = 5;
  for (const auto& [first_build, second_build] : meeting_builds()) {
    for (int round = 0; round < kRounds; ++round) {
      const std::string where = std::string(first_build.name) + " then " +
                                second_build.name + ", round " +
                                std::to_string(round);
      lay_out(before);
      StartedChild first =
          start_child(program_of(first_build), run_in(folder_, first_build));
      ASSERT_TRUE(temporary_file_appears(folder_)) << where;
      kill(first.pid, SIGSTOP);
      ChildResult second =
          run_child(program_of(second_build), run_in(folder_, second_build));
      kill(first.pid, SIGCONT);
      ChildResult first_result = finish_child(&first);
      EXPECT_EQ(second.status, 1) << where << ": " << second.err;
      EXPECT_EQ(second.out, kPrompts + kStation + kWorking) << where;
      EXPECT_EQ(second.err, kBusy) << where;
      EXPECT_EQ(first_result.status, 0) << where << ": " << first_result.err;
      EXPECT_EQ(first_result.out, whole.out) << where;
      EXPECT_EQ(contents(), updated) << where << ": " << names(contents());
    }
  }
}

// Both builds started together again and again: one updates, the other
// meets the lock or the backup, and the country file is never partial.
TEST_F(Interruption, RunsOfBothBuildsStartedTogetherUpdateOnce) {
  if (!testing_windows_build()) {
    GTEST_SKIP()
        << "two Linux runs at once: TwoRunsAtOnceUpdateTheCountryFileOnce";
  }
  const Folder before{{"RORIRO.PRE", real_locations()},
                      {"CQWW.CTY", large_country_file(3'000'000)}};
  lay_out(before);
  const ChildResult whole = run({"CQWW"}, "49 123\n");
  ASSERT_EQ(whole.status, 0) << whole.err;
  const Folder updated{{"RORIRO.PRE", before.at("RORIRO.PRE")},
                       {"CQWW.CTY", contents()["CQWW.CTY"]},
                       {"CQWW.OLD", before.at("CQWW.CTY")}};
  const int kRounds = 10;
  int busy = 0;
  int backup_found = 0;
  for (const auto& [one, other] : meeting_builds()) {
    for (int round = 0; round < kRounds; ++round) {
      const std::string where = std::string(one.name) + " and " + other.name +
                                ", round " + std::to_string(round);
      lay_out(before);
      StartedChild a = start_child(program_of(one), run_in(folder_, one));
      StartedChild b = start_child(program_of(other), run_in(folder_, other));
      ChildResult results[2] = {finish_child(&a), finish_child(&b)};
      const bool a_won = results[0].status == 0;
      const ChildResult& winner = results[a_won ? 0 : 1];
      const ChildResult& loser = results[a_won ? 1 : 0];
      EXPECT_EQ(winner.status, 0) << where << ": " << winner.err;
      EXPECT_EQ(winner.out, whole.out) << where;
      EXPECT_EQ(loser.status, 1) << where << ": " << loser.err;
      loser.err == kBusy ? ++busy : ++backup_found;
      EXPECT_EQ(contents(), updated) << where << ": " << names(contents());
    }
  }
  std::printf("the other run: %d met the lock, %d met the backup\n", busy,
              backup_found);
}

}  // namespace

}  // namespace roriro
