/*
 * Writes a string_view's bytes with fwrite, needing no terminating null; write_error flushes out
 * before err.
 */
#include "run/console.h"

namespace roriro {

void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

void write_error(const Console& console, std::string_view text) {
  std::fflush(console.out);
  write(console.err, text);
}

}  // namespace roriro
