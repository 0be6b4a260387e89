#ifndef RORIRO_COUNTRY_DATA_TEXT_FILE_H_
#define RORIRO_COUNTRY_DATA_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// DOS text files, handled the same way on every platform: reading drops
// every CR and stops at the first Ctrl-Z; writing turns each LF into CR LF.
// Both sides read and write in large blocks.

namespace roriro {

// Larger reads and writes cost the system less per byte; this size still
// stays in the processor's cache.
constexpr std::size_t kReadBlockSize = 256 * 1024;
constexpr std::size_t kWriteBlockSize = 256 * 1024;

struct TextReader {
  PlatformFile file;
  // Sized on the first read to the file, up to kReadBlockSize: filling a
  // large block with zeros would cost a small run more than its reading.
  std::vector<char> block;
  std::size_t position = 0;
  std::size_t end = 0;
  bool ctrl_z_in_block = false;  // the data ends where this block ends
  bool finished = false;         // end of file or Ctrl-Z reached
  FileError error;               // set once a read failed
};

// Moves the bytes not yet taken to the start of the block and reads more
// after them; the block grows when they fill it. Returns false at the end of
// the data or on a read error (then reader->error).
bool read_more(TextReader* reader);

// The next LF among the bytes not yet taken, or nullptr.
char* next_line_feed(TextReader* reader);

// Reads the next line, its LF included when it has one. *line lies in the
// reader's block, stays valid until the next call, and its bytes may be
// changed in place. A last line without an LF is still a line. Returns false
// at the end of the data or on a read error (then reader->error).
bool read_line(TextReader* reader, std::span<char>* line);

// Drops the CRs of the bytes [start, end) by moving the others left, and
// returns the new end.
char* drop_carriage_returns(char* start, char* end);

struct TextWriter {
  PlatformFile file;
  std::vector<char> block;  // kWriteBlockSize once a line is queued
  std::size_t used = 0;
  std::uint64_t written = 0;  // bytes written to the file so far
  FileError error;            // set once a write failed
};

// Queues one line. A line holds no LF but its last byte, so only that one
// needs turning into CR LF.
bool write_line(TextWriter* writer, std::string_view line);

// Writes out everything queued. Returns false once any write has failed.
bool flush_text(TextWriter* writer);

// Writes bytes that already follow the DOS rules, after everything queued,
// without copying them. Returns false once any write has failed.
bool write_unchanged(TextWriter* writer, std::string_view bytes);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_TEXT_FILE_H_
