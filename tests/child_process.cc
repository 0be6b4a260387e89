/*
 * Runs the program under test as a child process with the given arguments, input, folder, limits,
 * user and environment, and collects what it leaves. start_child writes the input to a scratch
 * file, or keeps a pipe open for it, then forks, sets up the child's descriptors, limits and
 * identity, and execs. read_output_line can then read standard output one line at a time.
 * finish_child closes the input, can send a signal after a delay, drains both pipes, waits for the
 * child and turns its end into a status. run_child does both steps at once, and folder_contents
 * takes a snapshot of a folder.
 */
#include "tests/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <chrono>
#include <thread>

namespace roriro {

namespace {

// Names are unique within this process through the pid and a counter. The third call in pid 42
// gives a name ending in roriro_child_42_3.in.
std::string scratch_file(const char* leaf) {
  static int counter = 0;
  return std::filesystem::temp_directory_path().string() + "/roriro_child_" +
         std::to_string(getpid()) + "_" + std::to_string(++counter) + leaf;
}

}  // namespace

std::string read_file_bytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  // A file that cannot be opened reads as an empty string, because the stream then yields nothing.
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

void write_file_bytes(const std::string& name, const std::string& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Reads both pipes until the child closes them. Pipes, not files, so that a
// file-size limit on the child cannot cut its messages short.
void collect_output(int out_pipe, int err_pipe, long long close_out_after,
                    ChildResult* result) {
  pollfd pipes[2] = {{out_pipe, POLLIN, 0}, {err_pipe, POLLIN, 0}};
  std::string* targets[2] = {&result->out, &result->err};
  // Counts only valid descriptors. The loop ends once every counted pipe has been closed.
  int open_pipes = (out_pipe >= 0) + (err_pipe >= 0);
  char buffer[65536];
  while (open_pipes > 0) {
    // A failed poll, such as one broken by a signal, is simply tried again.
    if (poll(pipes, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      ssize_t got = read(pipes[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(got));
      }
      // On standard output, reaching close_out_after bytes closes the pipe early, so the child's
      // later writes meet a closed pipe.
      bool enough = i == 0 && close_out_after >= 0 &&
                    static_cast<long long>(targets[i]->size()) >=
                        close_out_after;
      // End of file, a read error or enough output closes the pipe. Its fd becomes -1, which poll
      // ignores from then on.
      if (got <= 0 || enough) {
        close(pipes[i].fd);
        pipes[i].fd = -1;
        --open_pipes;
      }
    }
  }
}

}  // namespace

StartedChild start_child(const std::string& program, const ChildRun& run,
                         bool keep_input_open) {
  StartedChild child;
  child.run = run;
  child.input_name = scratch_file(".in");
  write_file_bytes(child.input_name, run.input);

  std::vector<std::string> words;
  const char* launcher = std::getenv("RORIRO_TEST_LAUNCHER");
  // A launcher named in RORIRO_TEST_LAUNCHER goes in front of the program unless the run asks to
  // go without one.
  if (launcher != nullptr && *launcher != '\0' && !run.without_launcher) {
    words.push_back(launcher);
  }
  words.push_back(program);
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  // argv points into the strings held by words, which stays alive until execvp.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int in_pipe[2] = {-1, -1};
  int out_pipe[2];
  int err_pipe[2];
  // If a pipe cannot be made, the function returns before forking, without a pid.
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return child;
  if (keep_input_open && pipe(in_pipe) != 0) return child;
  pid_t pid = fork();
  if (pid == 0) {
    // A shell starts a background job with SIGINT and SIGQUIT ignored, and
    // the child would inherit that: a Ctrl-C sent before the program sets
    // its handler would be lost. The program starts as from a terminal.
    for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
      signal(signal_number, SIG_DFL);
    }
    // Status 126 marks a failure to set up the child, and 127 a failed exec.
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    // Input comes from the kept-open pipe, from nothing when input_closed is set, or else from the
    // scratch input file.
    int in = keep_input_open ? in_pipe[0]
             : run.input_closed ? -1
                                : open(child.input_name.c_str(), O_RDONLY);
    if (in >= 0) {
      dup2(in, 0);
      close(in);
    } else {
      // With descriptor 0 closed, the program finds no standard input at all.
      close(0);
    }
    if (keep_input_open) close(in_pipe[1]);
    int out = out_pipe[1];
    // Standard output can go to a named file instead of the pipe, and then the pipe's reader sees
    // only end of file.
    if (!run.output_file.empty()) {
      out = open(run.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0) _exit(126);
    }
    dup2(out, 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[0]);
    close(err_pipe[1]);
    if (run.file_size_limit >= 0) {
      // With SIGXFSZ ignored a write past the limit fails with EFBIG, as on
      // a full disk, instead of killing the child.
      if (!run.file_size_signal) signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(run.file_size_limit),
                   static_cast<rlim_t>(run.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (run.address_space_limit >= 0) {
      rlimit limit{static_cast<rlim_t>(run.address_space_limit),
                   static_cast<rlim_t>(run.address_space_limit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (run.user_id >= 0) {
      // The user id also serves as the only group. The groups are set before the uid because after
      // setuid the process could no longer change them.
      gid_t group = static_cast<gid_t>(run.user_id);
      if (setgroups(1, &group) != 0 || setgid(group) != 0 ||
          setuid(static_cast<uid_t>(run.user_id)) != 0) {
        _exit(126);
      }
    }
    for (const auto& [name, value] : run.environment) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (keep_input_open) {
    close(in_pipe[0]);
    child.input_pipe = in_pipe[1];
    // The parent writes the whole input up front and keeps the pipe open for later writes. If that
    // write fails, the pipe is closed.
    if (!run.input.empty() &&
        write(child.input_pipe, run.input.data(), run.input.size()) < 0) {
      close(child.input_pipe);
      child.input_pipe = -1;
    }
  }
  child.pid = pid;
  child.out_pipe = out_pipe[0];
  child.err_pipe = err_pipe[0];
  return child;
}

std::string read_output_line(StartedChild* child) {
  std::string line;
  char c;
  // Reads one byte at a time so nothing after the newline is taken from the pipe. out_so_far keeps
  // each line, so the final result still holds all the output.
  while (read(child->out_pipe, &c, 1) == 1) {
    line += c;
    if (c == '\n') break;
  }
  child->out_so_far += line;
  return line;
}

ChildResult finish_child(StartedChild* child) {
  ChildResult result;
  if (child->pid < 0) return result;
  if (child->input_pipe >= 0) close(child->input_pipe);
  const ChildRun& run = child->run;
  pid_t pid = child->pid;
  std::thread killer;
  if (run.kill_after_microseconds >= 0) {
    // The thread sleeps and then sends the signal while output is drained here. It refers to
    // child->run, which lives past the join.
    killer = std::thread([pid, &run] {
      std::this_thread::sleep_for(
          std::chrono::microseconds(run.kill_after_microseconds));
      kill(pid, run.kill_signal);
    });
  }
  collect_output(child->out_pipe, child->err_pipe,
                 run.close_output_after_bytes, &result);
  // The lines already read come first, ahead of the rest.
  result.out = child->out_so_far + result.out;
  if (killer.joinable()) killer.join();
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    // Death by a signal becomes 128 plus the signal's number, the value the tests compare with 128
    // + SIGTERM.
    result.status = 128 + WTERMSIG(wait_status);
  }
  std::remove(child->input_name.c_str());
  return result;
}

ChildResult run_child(const std::string& program, const ChildRun& run) {
  StartedChild child = start_child(program, run);
  return finish_child(&child);
}

std::map<std::string, std::string> folder_contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // Links are tested first, so a link to a folder is recorded as a link and not read as that
    // folder.
    if (entry.is_symlink()) {
      contents[name] = "<link to " +
                       std::filesystem::read_symlink(entry.path()).string() +
                       ">";
    } else if (entry.is_directory()) {
      contents[name] = "<folder>";
    } else {
      contents[name] = read_file_bytes(entry.path().string());
    }
  }
  return contents;
}

}  // namespace roriro
