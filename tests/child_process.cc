#include "tests/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

std::string scratch_file(const char* leaf) {
  static int counter = 0;
  return std::filesystem::temp_directory_path().string() + "/roriro_child_" +
         std::to_string(getpid()) + "_" + std::to_string(++counter) + leaf;
}

}  // namespace

std::string read_file_bytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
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
void collect_output(int out_pipe, int err_pipe, ChildResult* result) {
  pollfd pipes[2] = {{out_pipe, POLLIN, 0}, {err_pipe, POLLIN, 0}};
  std::string* targets[2] = {&result->out, &result->err};
  int open_pipes = 2;
  char buffer[65536];
  while (open_pipes > 0) {
    if (poll(pipes, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      ssize_t got = read(pipes[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        close(pipes[i].fd);
        pipes[i].fd = -1;
        --open_pipes;
      }
    }
  }
}

}  // namespace

ChildResult run_child(const std::string& program, const ChildRun& run) {
  std::string input_name = scratch_file(".in");
  write_file_bytes(input_name, run.input);

  std::vector<std::string> words;
  if (const char* launcher = std::getenv("RORIRO_TEST_LAUNCHER")) {
    if (*launcher != '\0') words.push_back(launcher);
  }
  words.push_back(program);
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return ChildResult();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    int in = run.input_closed ? -1 : open(input_name.c_str(), O_RDONLY);
    if (in >= 0) {
      dup2(in, 0);
      close(in);
    } else {
      close(0);
    }
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[0]);
    close(err_pipe[1]);
    if (run.file_size_limit >= 0) {
      // With SIGXFSZ ignored a write past the limit fails with EFBIG, as on
      // a full disk, instead of killing the child.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(run.file_size_limit),
                   static_cast<rlim_t>(run.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const auto& [name, value] : run.environment) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  std::thread killer;
  if (run.kill_after_microseconds >= 0) {
    killer = std::thread([pid, &run] {
      std::this_thread::sleep_for(
          std::chrono::microseconds(run.kill_after_microseconds));
      kill(pid, SIGKILL);
    });
  }
  ChildResult result;
  collect_output(out_pipe[0], err_pipe[0], &result);
  if (killer.joinable()) killer.join();
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.status = 128 + WTERMSIG(wait_status);
  }
  std::remove(input_name.c_str());
  return result;
}

std::map<std::string, std::string> folder_contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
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
