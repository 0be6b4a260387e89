#ifndef RORIRO_RUN_CONSOLE_H_
#define RORIRO_RUN_CONSOLE_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace roriro {

// A run's exit status when the operator has something to do first, and
// when it failed.
constexpr int kStatusStopped = 1;
constexpr int kStatusFailed = 255;

// Where a run writes, and what it has told the operator so far.
struct Console {
  std::FILE* out;
  std::FILE* err;
  bool output_loss_reported = false;
  std::string updated_file;  // set once the new country file has its name
};

void write(std::FILE* stream, std::string_view text);

// Standard output goes first, so that one log of both streams shows the
// lines in the order they were written.
void write_error(const Console& console, std::string_view text);

}  // namespace roriro

#endif  // RORIRO_RUN_CONSOLE_H_
