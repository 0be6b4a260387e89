#include "country_data/text_copy.h"

#include <cstring>
#include <string_view>

namespace roriro {

namespace {

std::span<char> without_line_feed(std::span<char> line) {
  if (!line.empty() && line.back() == '\n') return line.first(line.size() - 1);
  return line;
}

// Writes the finished lines of the block that go out as they are.
bool write_run(TextCopy* copy) {
  std::size_t size = copy->run_end - copy->run_start;
  const char* run = copy->reader.block.data() + copy->run_start;
  copy->run_start = copy->run_end;
  return size == 0 || write_unchanged(&copy->writer, {run, size});
}

bool write_held_line(TextCopy* copy) {
  std::span<char> line = copy->held_line;
  copy->held_line = {};
  return line.empty() || write_line(&copy->writer, {line.data(), line.size()});
}

// Keeps a line whose line end had to be redone, to go out through the
// writer; the run of lines passed through starts again after it.
void hold_line(TextCopy* copy, std::span<char> line, std::span<char>* text) {
  copy->held_line = line;
  copy->run_start = copy->run_end = copy->reader.position;
  *text = without_line_feed(line);
}

}  // namespace

bool next_line(TextCopy* copy, std::span<char>* text) {
  if (!write_held_line(copy)) return false;
  TextReader& reader = copy->reader;
  for (;;) {
    char* block = reader.block.data();
    char* start = block + reader.position;
    char* line_feed = next_line_feed(&reader);
    if (line_feed != nullptr) {
      reader.position = static_cast<std::size_t>(line_feed + 1 - block);
      bool dos_line_end = line_feed > start && line_feed[-1] == '\r';
      std::size_t before_line_end = static_cast<std::size_t>(line_feed - start);
      if (dos_line_end &&
          std::memchr(start, '\r', before_line_end - 1) == nullptr) {
        copy->run_end = reader.position;
        *text = std::span<char>(start, before_line_end - 1);
        return true;
      }
      if (!write_run(copy)) return false;
      hold_line(copy, {start, drop_carriage_returns(start, line_feed + 1)},
                text);
      return true;
    }
    // The block holds no further whole line: what passes through is
    // written before the block is filled again.
    if (!write_run(copy)) return false;
    if (!read_more(&reader)) break;
    copy->run_start = copy->run_end = reader.position;
  }
  // The last line, without a line end, is read_line's to take.
  std::span<char> line;
  if (!read_line(&reader, &line)) return false;
  hold_line(copy, line, text);
  return true;
}

bool finish_copy(TextCopy* copy) {
  return write_held_line(copy) && write_run(copy) && flush_text(&copy->writer);
}

}  // namespace roriro
