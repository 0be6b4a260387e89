#ifndef RORIRO_TESTS_CHILD_PROCESS_H_
#define RORIRO_TESTS_CHILD_PROCESS_H_

#include <map>
#include <string>
#include <vector>

namespace roriro {

struct ChildRun {
  std::string directory;                // the child's working folder
  std::vector<std::string> arguments;   // after the program name
  std::string input;                    // what standard input holds
  bool input_closed = false;            // standard input closed at once
  long long file_size_limit = -1;       // bytes the child may write to a file
  // Past the limit the system sends SIGXFSZ, which ends a process unless it
  // is ignored; the harness ignores it unless told to leave it.
  bool file_size_signal = false;
  std::map<std::string, std::string> environment;  // added variables
  long long kill_after_microseconds = -1;  // signal the child after this
  int kill_signal = 9;                     // SIGKILL unless told otherwise
  long long address_space_limit = -1;      // bytes of memory the child may map
  std::string output_file;  // standard output goes here (e.g. /dev/full)
  // The reading end of standard output is closed once this many bytes have
  // arrived, as `| head -c N` would.
  long long close_output_after_bytes = -1;
  int user_id = -1;  // run as this user and group (needs root)
  // Started as it is even when RORIRO_TEST_LAUNCHER is set: the Linux
  // build beside a Windows one.
  bool without_launcher = false;
};

struct ChildResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs a program and collects what it wrote. RORIRO_TEST_LAUNCHER, when set,
// is put in front of the program (e.g. "wine" for a Windows build).
ChildResult run_child(const std::string& program, const ChildRun& run);

// The same in two halves, for children that run side by side.
struct StartedChild {
  int pid = -1;
  int input_pipe = -1;  // standard input, when ChildRun::input_closed is false
  int out_pipe = -1;
  int err_pipe = -1;
  ChildRun run;
  std::string input_name;
  std::string out_so_far;  // what read_output_line has taken
};
StartedChild start_child(const std::string& program, const ChildRun& run,
                         bool keep_input_open = false);
// Reads standard output up to and including the next line feed.
std::string read_output_line(StartedChild* child);
// Closes the child's standard input (when kept open), collects everything
// it writes and waits for it to end.
ChildResult finish_child(StartedChild* child);

// Every entry of a folder: file name to bytes; a folder shows as "<folder>".
std::map<std::string, std::string> folder_contents(const std::string& folder);

std::string read_file_bytes(const std::string& name);
void write_file_bytes(const std::string& name, const std::string& bytes);

}  // namespace roriro

#endif  // RORIRO_TESTS_CHILD_PROCESS_H_
