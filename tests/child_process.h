#ifndef RORIRO_TESTS_CHILD_PROCESS_H_
#define RORIRO_TESTS_CHILD_PROCESS_H_

#include <map>
#include <string>
#include <vector>

struct ChildRun {
  std::string directory;                // the child's working folder
  std::vector<std::string> arguments;   // after the program name
  std::string input;                    // what standard input holds
  bool input_closed = false;            // standard input closed at once
  long long file_size_limit = -1;       // bytes the child may write to a file
  std::map<std::string, std::string> environment;  // added variables
  long long kill_after_microseconds = -1;  // SIGKILL the child after this
};

struct ChildResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs a program and collects what it wrote. RORIRO_TEST_LAUNCHER, when set,
// is put in front of the program (e.g. "wine" for a Windows build).
ChildResult run_child(const std::string& program, const ChildRun& run);

// Every entry of a folder: file name to bytes; a folder shows as "<folder>".
std::map<std::string, std::string> folder_contents(const std::string& folder);

std::string read_file_bytes(const std::string& name);
void write_file_bytes(const std::string& name, const std::string& bytes);

#endif  // RORIRO_TESTS_CHILD_PROCESS_H_
