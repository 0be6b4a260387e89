// Country and location files that are not plain files, files with their
// own owners and permissions, and runs with too little memory: each is
// refused at once or carried through, and the country file is never lost.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "tests/scratch_folder.h"

namespace roriro {

namespace {

using SpecialFiles = ScratchFolderTest;

constexpr int kNobody = 65534;
constexpr int kStranger = 1234;  // a user and group nobody belongs to

bool running_as_root() { return geteuid() == 0; }

// The sanitizers reserve more address space up front than any limit a test
// sets.
bool sanitized_build() {
#if defined(RORIRO_SANITIZED)
  return true;
#else
  return false;
#endif
}

// Every entry by what it is, without opening anything that could block:
// reading a FIFO waits for a writer.
Folder entries_of(const std::string& folder) {
  Folder entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    struct stat status;
    if (lstat(entry.path().c_str(), &status) != 0) {
      entries[name] = "<gone>";
    } else if (S_ISLNK(status.st_mode)) {
      entries[name] = "<link to " +
                      std::filesystem::read_symlink(entry.path()).string() +
                      ">";
    } else if (S_ISDIR(status.st_mode)) {
      entries[name] = "<folder>";
    } else if (S_ISFIFO(status.st_mode)) {
      entries[name] = "<fifo>";
    } else if (S_ISSOCK(status.st_mode)) {
      entries[name] = "<socket>";
    } else {
      entries[name] = read_file_bytes(entry.path().string());
    }
  }
  return entries;
}

// A socket file stays behind when the socket that made it is closed.
bool make_socket_file(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path) return false;
  name.copy(address.sun_path, name.size());
  int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (socket_fd < 0) return false;
  bool made = bind(socket_fd, reinterpret_cast<sockaddr*>(&address),
                   sizeof address) == 0;
  close(socket_fd);
  return made;
}

struct WatchedRun {
  ChildResult result;
  double seconds = 0;
};

// Runs the program in the folder and kills it if it is still running after
// ten seconds: a run that blocks must fail its test, not hang the suite.
// kill_after_microseconds would wait out its whole delay even for a child
// that ended at once.
WatchedRun run_watched(const std::string& folder) {
  ChildRun child;
  child.directory = folder;
  child.arguments = {"CQWW"};
  child.input = "49 123\n";
  WatchedRun watched;
  constexpr int kMostRepeats = 3;
  for (int attempt = 0; attempt < kMostRepeats; ++attempt) {
    auto started = std::chrono::steady_clock::now();
    StartedChild running = start_child(roriro(), child);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (!finished.wait_for(lock, std::chrono::seconds(10),
                             [&] { return done; })) {
        kill(running.pid, SIGKILL);
      }
    });
    watched.result = finish_child(&running);
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    finished.notify_one();
    watchdog.join();
    watched.seconds = std::chrono::duration<double>(
                          std::chrono::steady_clock::now() - started)
                          .count();
    // Wine's loader can fail as Wine exits, after the program is done; a
    // refused run changed nothing, so it can simply be made again.
    if (watched.result.status != 127 ||
        watched.result.err.find("Inconsistency detected by ld.so") ==
            std::string::npos) {
      break;
    }
  }
  return watched;
}

// Gives the folder and everything in it to a user, as that user's own.
void give_to(const std::string& folder, int user) {
  ASSERT_EQ(chown(folder.c_str(), user, user), 0) << folder;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ASSERT_EQ(lchown(entry.path().c_str(), user, user), 0) << entry.path();
  }
}

struct Ownership {
  bool regular = false;
  unsigned mode = 0;
  unsigned user = 0;
  unsigned group = 0;
};

Ownership ownership_of(const std::string& name) {
  struct stat status;
  if (lstat(name.c_str(), &status) != 0) return {};
  return {S_ISREG(status.st_mode) != 0,
          static_cast<unsigned>(status.st_mode & 07777), status.st_uid,
          status.st_gid};
}

// A function, not a constant: the pieces are constants of another file,
// which may not be set up yet when this file's are.
std::string updated_out() {
  return kPrompts + kStation + kWorking + backed_up("CQWW.CTY", "CQWW.OLD") +
         missing("ZZ     ") + closing("CQWW.CTY", "CT");
}

// Where no hard link can be made, the original moves to the backup name
// only once the new file is complete.
std::string updated_by_moving_out() {
  return kPrompts + kStation + kWorking + missing("ZZ     ") +
         backed_up("CQWW.CTY", "CQWW.OLD") + closing("CQWW.CTY", "CT");
}

TEST_F(SpecialFiles, FifosDevicesAndSocketsAreRefusedAtOnce) {
  const struct {
    const char* why;
    const char* kind;
    std::string shown;  // how the entry shows in the folder
  } kinds[] = {
      {"a FIFO", "fifo", "<fifo>"},
      {"a link to /dev/zero", "zero", "<link to /dev/zero>"},
      {"a link to /dev/null", "null", "<link to /dev/null>"},
      {"a socket", "socket", "<socket>"},
  };
  const struct {
    const char* name;
    std::string out;  // the location file is read before the prompts
  } files[] = {{"CQWW.CTY", kPrompts + kStation + kWorking}, {"RORIRO.PRE", ""}};
  bool sockets_skipped = false;
  for (const auto& file : files) {
    for (const auto& kind : kinds) {
      const std::string kind_name = kind.kind;
      if (kind_name == "socket" && testing_windows_build()) {
        sockets_skipped = true;
        continue;
      }
      const std::string why = std::string(kind.why) + " as " + file.name;
      Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
      before.erase(file.name);
      lay_out(before);
      const std::string path = folder_ + "/" + file.name;
      if (kind_name == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << why;
      } else if (kind_name == "socket") {
        ASSERT_TRUE(make_socket_file(path)) << why;
      } else {
        std::filesystem::create_symlink("/dev/" + kind_name, path);
      }
      before[file.name] = kind.shown;
      ASSERT_EQ(entries_of(folder_), before) << why;

      WatchedRun run = run_watched(folder_);
      // A run that waits for a writer, or reads /dev/zero for ever, is
      // killed by the watchdog and shows here.
      EXPECT_LT(run.seconds, 5.0) << why;
      EXPECT_EQ(run.result.out, file.out) << why;
      EXPECT_EQ(run.result.err, std::string("\nError: ") + file.name +
                                    " is not a regular file. Program "
                                    "aborted.\n")
          << why;
      EXPECT_EQ(run.result.status, 255) << why;
      EXPECT_EQ(entries_of(folder_), before) << why;
    }
  }
  if (sockets_skipped) {
    GTEST_SKIP() << "the other rows ran; a POSIX socket file has no Windows "
                    "counterpart, and Wine answers its own error 433";
  }
}

TEST_F(SpecialFiles, NewCountryFileKeepsThePermissionBits) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine has no POSIX permission bits to keep";
  }
  const struct {
    const char* why;
    unsigned mode;
    bool as_nobody;
    bool tight_umask;
  } rows[] = {
      {"0600 run by its owner", 0600, false, false},
      {"0640 run by its owner", 0640, false, false},
      {"0444 run by its owner", 0444, false, false},
      {"0600 run by nobody", 0600, true, false},
      {"0640 run by nobody", 0640, true, false},
      {"0444 run by nobody", 0444, true, false},
      // The new file is made 0600 and then given the original's bits, so
      // the runner's umask has no say.
      {"0644 run by nobody under umask 077", 0644, true, true},
  };
  bool rows_skipped = false;
  for (const auto& row : rows) {
    if (row.as_nobody && !running_as_root()) {
      rows_skipped = true;
      continue;
    }
    lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
    const std::string country_file = folder_ + "/CQWW.CTY";
    ASSERT_EQ(chmod((folder_ + "/RORIRO.PRE").c_str(), 0644), 0) << row.why;
    ASSERT_EQ(chmod(country_file.c_str(), row.mode), 0) << row.why;
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    if (row.as_nobody) {
      give_to(folder_, kNobody);
      child.user_id = kNobody;
    }
    const Ownership before = ownership_of(country_file);

    const mode_t saved_umask = umask(077);
    if (!row.tight_umask) umask(saved_umask);
    ChildResult result = run_with(child);
    umask(saved_umask);

    EXPECT_EQ(result.out, updated_out()) << row.why;
    EXPECT_EQ(result.err, "") << row.why;
    EXPECT_EQ(result.status, 0) << row.why;
    EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                  {"CQWW.OLD", kCountryFile},
                                  {"CQWW.CTY", kHeadedCountryFile}}))
        << row.why;
    const Ownership after = ownership_of(country_file);
    EXPECT_TRUE(after.regular) << row.why;
    EXPECT_EQ(after.mode, row.mode) << row.why;
    EXPECT_EQ(after.user, before.user) << row.why;
    EXPECT_EQ(after.group, before.group) << row.why;
  }
  if (rows_skipped) GTEST_SKIP() << "runs as another user need root";
}

TEST_F(SpecialFiles, NewCountryFileKeepsOwnerAndGroupWhereItCan) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine has no POSIX owners and groups";
  }
  if (!running_as_root()) GTEST_SKIP() << "giving files away needs root";
  const struct {
    const char* why;
    unsigned user, group, mode;  // of the country file
    int runner;                  // -1: root
    unsigned new_user, new_group, new_mode;
    bool backup_moved = false;
  } rows[] = {
      {"another user's file run by root", kStranger, kStranger, 0640, -1,
       kStranger, kStranger, 0640},
      {"nobody's file run by root", kNobody, kNobody, 0604, -1, kNobody,
       kNobody, 0604},
      // Only root may give a file away: the runner keeps the new file, and
      // bits meant for a group it could not keep are dropped.
      {"nobody's file in a group nobody is not in", kNobody, kStranger, 0640,
       kNobody, kNobody, kNobody, 0600},
      // The system forbids linking another user's file, so the backup is
      // made by moving it.
      {"root's file in nobody's folder run by nobody", 0, 0, 0644, kNobody,
       kNobody, kNobody, 0604, true},
  };
  for (const auto& row : rows) {
    lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
    const std::string country_file = folder_ + "/CQWW.CTY";
    ASSERT_EQ(chmod((folder_ + "/RORIRO.PRE").c_str(), 0644), 0) << row.why;
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    if (row.runner >= 0) {
      give_to(folder_, row.runner);
      child.user_id = row.runner;
    }
    ASSERT_EQ(chown(country_file.c_str(), row.user, row.group), 0) << row.why;
    ASSERT_EQ(chmod(country_file.c_str(), row.mode), 0) << row.why;

    ChildResult result = run_with(child);
    EXPECT_EQ(result.out,
              row.backup_moved ? updated_by_moving_out() : updated_out())
        << row.why;
    EXPECT_EQ(result.err, "") << row.why;
    EXPECT_EQ(result.status, 0) << row.why;
    EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                  {"CQWW.OLD", kCountryFile},
                                  {"CQWW.CTY", kHeadedCountryFile}}))
        << row.why;
    const Ownership after = ownership_of(country_file);
    EXPECT_TRUE(after.regular) << row.why;
    EXPECT_EQ(after.mode, row.new_mode) << row.why;
    EXPECT_EQ(after.user, row.new_user) << row.why;
    EXPECT_EQ(after.group, row.new_group) << row.why;
    // The backup is the original file itself, its owner and bits untouched.
    const Ownership backup = ownership_of(folder_ + "/CQWW.OLD");
    EXPECT_EQ(backup.mode, row.mode) << row.why;
    EXPECT_EQ(backup.user, row.user) << row.why;
    EXPECT_EQ(backup.group, row.group) << row.why;
  }
}

// What getfacl says of a file, or "" when it cannot.
std::string access_list(const std::string& file) {
  std::string command = "getfacl -n '" + file + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::string();
  std::string text;
  char block[256];
  while (std::size_t got = std::fread(block, 1, sizeof block, pipe)) {
    text.append(block, got);
  }
  pclose(pipe);
  return text;
}

TEST_F(SpecialFiles, NewCountryFileKeepsItsAccessList) {
  if (testing_windows_build()) GTEST_SKIP() << "Wine has no POSIX ACLs";
  // A named user may write, the owning group only read: the mask, which
  // the mode's group bits show, is not the group's own access.
  lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
  const std::string country_file = folder_ + "/CQWW.CTY";
  ASSERT_EQ(chmod(country_file.c_str(), 0640), 0);
  const std::string command =
      "setfacl -m u:" + std::to_string(kNobody) + ":rw '" + country_file + "'";
  if (std::system(command.c_str()) != 0) {
    GTEST_SKIP() << "this file system takes no ACLs";
  }
  const std::string before = access_list(country_file);
  ASSERT_NE(before.find("user:" + std::to_string(kNobody) + ":rw-"),
            std::string::npos);
  ChildResult result = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(contents()["CQWW.CTY"], kHeadedCountryFile);
  EXPECT_EQ(access_list(country_file), before);
}

TEST_F(SpecialFiles, LinkToAPrivateFileGivesAPrivateCountryFile) {
  // The new file takes the bits of the file the link points to, not the
  // link's own 0777: what only its owner could read stays so.
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine has no POSIX permission bits to keep";
  }
  lay_out({{"RORIRO.PRE", kLocations}, {"private.cty", kCountryFile}});
  const std::string target = folder_ + "/private.cty";
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  std::filesystem::create_symlink("private.cty", folder_ + "/CQWW.CTY");
  const Ownership target_before = ownership_of(target);

  ChildResult result = run({"CQWW"}, "49 123\n");
  EXPECT_EQ(result.out, updated_out());
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(contents(), (Folder{{"RORIRO.PRE", kLocations},
                                {"private.cty", kCountryFile},
                                {"CQWW.OLD", "<link to private.cty>"},
                                {"CQWW.CTY", kHeadedCountryFile}}));
  const Ownership after = ownership_of(folder_ + "/CQWW.CTY");
  EXPECT_TRUE(after.regular);
  EXPECT_EQ(after.mode, 0600u);
  EXPECT_EQ(after.user, target_before.user);
  EXPECT_EQ(after.group, target_before.group);
  const Ownership target_after = ownership_of(target);
  EXPECT_EQ(target_after.mode, 0600u);
  EXPECT_EQ(target_after.user, target_before.user);
}

TEST_F(SpecialFiles, FolderThatRefusesTheBackupKeepsEverything) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine cannot run as another user";
  }
  if (!running_as_root()) GTEST_SKIP() << "running as nobody needs root";
  const struct {
    const char* why;
    bool nobody_owns_the_files;
    unsigned folder_mode;
    std::string notes;
  } rows[] = {
      {"nobody's read-only folder", true, 0555, ""},
      // Linking root's file is forbidden, and so is moving it out of a
      // shared folder, which shows only once the new file is written: it
      // must go again.
      {"root's file in a shared folder like /tmp", false, 01777,
       missing("ZZ     ")},
  };
  for (const auto& row : rows) {
    const Folder before{{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}};
    lay_out(before);
    ASSERT_EQ(chmod((folder_ + "/RORIRO.PRE").c_str(), 0644), 0) << row.why;
    ASSERT_EQ(chmod((folder_ + "/CQWW.CTY").c_str(), 0644), 0) << row.why;
    if (row.nobody_owns_the_files) give_to(folder_, kNobody);
    ASSERT_EQ(chmod(folder_.c_str(), row.folder_mode), 0) << row.why;
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.user_id = kNobody;
    ChildResult result = run_with(child);
    EXPECT_EQ(result.out, kPrompts + kStation + kWorking + row.notes)
        << row.why;
    EXPECT_EQ(result.err,
              "\nError: File CQWW.CTY could not be backed up into file "
              "CQWW.OLD: Permission denied.\n")
        << row.why;
    EXPECT_EQ(result.status, 1) << row.why;
    EXPECT_EQ(contents(), before) << row.why;
  }
}

TEST_F(SpecialFiles, UnreadableFilesAreNamedNotCalledMissing) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine cannot run as another user";
  }
  if (!running_as_root()) GTEST_SKIP() << "running as nobody needs root";
  const struct {
    const char* why;
    const char* unreadable;
    bool through_link;
    std::string out;
    std::string err;
  } rows[] = {
      {"country file with mode 0000", "CQWW.CTY", false, kPrompts + kStation + kWorking,
       "\nError: File CQWW.CTY could not be opened: Permission denied.\n"},
      {"country file a link to root's private file", "CQWW.CTY", true,
       kPrompts + kStation + kWorking,
       "\nError: File CQWW.CTY could not be opened: Permission denied.\n"},
      {"location file with mode 0000", "RORIRO.PRE", false, "",
       "\nError: File RORIRO.PRE could not be opened: Permission denied.\n"},
  };
  for (const auto& row : rows) {
    lay_out({{"RORIRO.PRE", kLocations}, {"CQWW.CTY", kCountryFile}});
    const std::string path = folder_ + "/" + row.unreadable;
    if (row.through_link) {
      ASSERT_EQ(std::rename(path.c_str(), (folder_ + "/private").c_str()), 0)
          << row.why;
      std::filesystem::create_symlink("private", path);
    }
    give_to(folder_, kNobody);
    if (row.through_link) {
      ASSERT_EQ(chown((folder_ + "/private").c_str(), 0, 0), 0) << row.why;
      ASSERT_EQ(chmod((folder_ + "/private").c_str(), 0600), 0) << row.why;
    } else {
      ASSERT_EQ(chmod(path.c_str(), 0), 0) << row.why;
    }
    const Folder before = contents();
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.user_id = kNobody;
    ChildResult result = run_with(child);
    EXPECT_EQ(result.out, row.out) << row.why;
    EXPECT_EQ(result.err, row.err) << row.why;
    EXPECT_EQ(result.status, 255) << row.why;
    EXPECT_EQ(contents(), before) << row.why;
  }
}

TEST_F(SpecialFiles, TooLittleMemoryAtAnyStepLosesNothing) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine needs an address space of its own";
  }
  if (sanitized_build()) {
    GTEST_SKIP() << "the sanitizers need more address space than the limits";
  }
  // A large location file makes the smallest limits fail before the
  // backup; a 16 MB line among real lines makes the middle ones fail after
  // it, part way through the new file; the largest limits suffice.
  const std::string data = RORIRO_TESTDATA;
  const std::string locations =
      read_file_bytes(data + "/RORIRO.PRE") + many_locations(100000);
  const std::string one_copy = read_file_bytes(data + "/CQWW.CTY");
  std::string real_lines;
  while (real_lines.size() < 1'000'000) real_lines += one_copy;
  const std::string country_file = real_lines + pad("Japan:", 26) +
                                   "XX01 JA     " + std::string(16 << 20, 'x') +
                                   "\r\n" + real_lines;
  const Folder before{{"RORIRO.PRE", locations}, {"CQWW.CTY", country_file}};

  lay_out(before);
  ChildResult unlimited = run({"CQWW"}, "49 123\n");
  ASSERT_EQ(unlimited.status, 0);
  ASSERT_EQ(unlimited.err, "");
  const Folder after = contents();
  ASSERT_EQ(after.size(), 3u);
  ASSERT_TRUE(after.at("CQWW.CTY") != country_file);

  const std::string out_of_memory =
      "\nError: not enough memory. Program aborted.\n";
  const std::string restored = "File CQWW.CTY restored from CQWW.OLD.\n";
  const std::string backed_up_line = backed_up("CQWW.CTY", "CQWW.OLD");
  int before_backup = 0;
  int after_backup = 0;
  int finished = 0;
  // Below about 2.2 MB the C library's own start-up fails, before main():
  // the static program carries the C library's name lookup for the rotator.
  for (long long megabytes :
       {3, 4, 5, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256}) {
    lay_out(before);
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.address_space_limit = megabytes << 20;
    ChildResult result = run_with(child);
    const std::string why = std::to_string(megabytes) + " MB";
    // Whatever the step, the operator saw only what a full run shows, up to
    // where this one stopped. Folders are compared with EXPECT_TRUE, which
    // does not print megabytes when they differ.
    EXPECT_EQ(unlimited.out.compare(0, result.out.size(), result.out), 0)
        << why;
    if (result.status == 0) {
      ++finished;
      EXPECT_EQ(result.out, unlimited.out) << why;
      EXPECT_EQ(result.err, "") << why;
      EXPECT_TRUE(contents() == after) << why;
      continue;
    }
    EXPECT_EQ(result.status, 255) << why;
    const bool backed_up = result.out.find(backed_up_line) != std::string::npos;
    backed_up ? ++after_backup : ++before_backup;
    EXPECT_EQ(result.err, backed_up ? out_of_memory + restored : out_of_memory)
        << why;
    EXPECT_TRUE(contents() == before) << why;
  }
  std::printf(
      "limits: %d failed before the backup, %d after it, %d "
      "finished\n",
      before_backup, after_backup, finished);
  // Limits that no longer reach both sides of the backup test less.
  EXPECT_GT(before_backup, 0);
  EXPECT_GT(after_backup, 0);
  EXPECT_GT(finished, 0);
}

// Whether the file holds exactly head, fill bytes of 'x' and tail, read a
// piece at a time: a copy of a file this size would cost more memory than
// the program under test.
bool holds_long_line(const std::string& name, const std::string& head,
                     std::size_t fill, const std::string& tail) {
  std::ifstream file(name, std::ios::binary);
  std::string piece(head.size(), '\0');
  if (!file.read(piece.data(), static_cast<std::streamsize>(piece.size())) ||
      piece != head) {
    return false;
  }
  const std::string xs(1 << 20, 'x');
  std::string buffer(1 << 20, '\0');
  for (std::size_t left = fill; left > 0;) {
    std::size_t size = std::min(left, buffer.size());
    if (!file.read(buffer.data(), static_cast<std::streamsize>(size)) ||
        buffer.compare(0, size, xs, 0, size) != 0) {
      return false;
    }
    left -= size;
  }
  piece.assign(tail.size() + 1, '\0');
  file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
  return file.gcount() == static_cast<std::streamsize>(tail.size()) &&
         piece.compare(0, tail.size(), tail) == 0;
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_F(SpecialFiles, ThreeHundredMegabyteLineUpdatesOrLeavesAllAsItWas) {
  if (testing_windows_build()) {
    GTEST_SKIP() << "Wine needs an address space of its own";
  }
  if (sanitized_build()) {
    GTEST_SKIP() << "the sanitizers need more address space than the limits";
  }
  const std::string head = pad("Japan:", 26) + "XX01 JA     ";
  const std::string headed = pad("Japan (300):", 26) + "XX01 JA     ";
  const std::size_t fill = std::size_t{300} << 20;
  const std::string country_file = folder_ + "/CQWW.CTY";
  const std::string backup = folder_ + "/CQWW.OLD";
  lay_out({{"RORIRO.PRE", kLocations}});
  {
    std::ofstream file(country_file, std::ios::binary);
    file << head;
    const std::string xs(1 << 20, 'x');
    for (std::size_t done = 0; done < fill; done += xs.size()) file << xs;
    file << "\r\n";
    ASSERT_TRUE(file.flush()) << "no room for the test file";
  }

  // The whole line has to be in memory at once, with room to grow: 450 MB
  // is too little, an unlimited run has what the machine has.
  const long long available =
      static_cast<long long>(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  for (long long limit : {450LL << 20, -1LL}) {
    const std::string why =
        limit < 0 ? "no limit" : std::to_string(limit >> 20) + " MB";
    if (limit < 0 && available < (3LL << 30)) {
      std::printf("not enough free memory for a run without a limit\n");
      continue;
    }
    ChildRun child;
    child.arguments = {"CQWW"};
    child.input = "49 123\n";
    child.address_space_limit = limit;
    ChildResult result = run_with(child);
    if (result.status == 0) {
      EXPECT_EQ(result.out, kPrompts + kStation + kWorking +
                                backed_up("CQWW.CTY", "CQWW.OLD") +
                                closing("CQWW.CTY", "CT"))
          << why;
      EXPECT_EQ(result.err, "") << why;
      EXPECT_EQ(names_in(folder_),
                (std::set<std::string>{"RORIRO.PRE", "CQWW.CTY", "CQWW.OLD"}))
          << why;
      EXPECT_TRUE(holds_long_line(country_file, headed, fill, "\r\n")) << why;
      EXPECT_TRUE(holds_long_line(backup, head, fill, "\r\n")) << why;
      // Puts the original back for the next run.
      std::filesystem::rename(backup, country_file);
      continue;
    }
    EXPECT_EQ(result.status, 255) << why;
    EXPECT_EQ(result.out,
              kPrompts + kStation + kWorking + backed_up("CQWW.CTY", "CQWW.OLD"))
        << why;
    EXPECT_EQ(result.err,
              "\nError: not enough memory. Program aborted.\n"
              "File CQWW.CTY restored from CQWW.OLD.\n")
        << why;
    EXPECT_EQ(names_in(folder_),
              (std::set<std::string>{"RORIRO.PRE", "CQWW.CTY"}))
        << why;
    EXPECT_TRUE(holds_long_line(country_file, head, fill, "\r\n")) << why;
    // With the machine's memory the line fits.
    EXPECT_GE(limit, 0) << why;
  }
}

}  // namespace

}  // namespace roriro
