#include "country_data/text_file.h"

#include <cstring>

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kWritebackInterval = 8 * 1024 * 1024;

bool refill(TextReader* reader) {
  if (reader->ctrl_z_in_block) {
    reader->finished = true;
    return false;
  }
  long long got =
      read_some(reader->file, reader->block.data(), reader->block.size());
  if (got < 0) reader->failed = true;
  if (got <= 0) {
    reader->finished = true;
    return false;
  }
  reader->position = 0;
  reader->end = static_cast<std::size_t>(got);
  // Everything from a Ctrl-Z on is not data: cut the block there once,
  // instead of looking for it in every line.
  const char* ctrl_z = static_cast<const char*>(
      std::memchr(reader->block.data(), kCtrlZ, reader->end));
  if (ctrl_z != nullptr) {
    reader->end = static_cast<std::size_t>(ctrl_z - reader->block.data());
    reader->ctrl_z_in_block = true;
  }
  return true;
}

// Drops the CRs of [start, end) by moving the other bytes left within the
// block, and returns the new end.
char* drop_carriage_returns(char* start, char* end) {
  char* carriage_return = static_cast<char*>(
      std::memchr(start, '\r', static_cast<std::size_t>(end - start)));
  if (carriage_return == nullptr) return end;
  // The usual DOS line end: one CR, right before the LF.
  if (carriage_return + 2 == end && end[-1] == '\n') {
    end[-2] = '\n';
    return end - 1;
  }
  char* kept_end = carriage_return;
  for (char* run = carriage_return + 1; run < end;) {
    char* next = static_cast<char*>(
        std::memchr(run, '\r', static_cast<std::size_t>(end - run)));
    char* run_end = next == nullptr ? end : next;
    std::memmove(kept_end, run, static_cast<std::size_t>(run_end - run));
    kept_end += run_end - run;
    run = run_end + 1;
  }
  return kept_end;
}

// The general case of read_line: a line that runs over the end of the block
// (or the very first line) is gathered in reader->carried.
bool read_line_across_blocks(TextReader* reader, std::span<char>* line) {
  reader->carried.clear();
  while (!reader->finished) {
    if (reader->position == reader->end && !refill(reader)) break;
    char* start = reader->block.data() + reader->position;
    std::size_t available = reader->end - reader->position;
    char* line_feed = static_cast<char*>(std::memchr(start, '\n', available));
    char* end = line_feed == nullptr ? start + available : line_feed + 1;
    reader->position += static_cast<std::size_t>(end - start);
    char* kept_end = drop_carriage_returns(start, end);
    std::span<char> piece(start, kept_end);
    if (line_feed != nullptr && reader->carried.empty()) {
      *line = piece;
      return true;
    }
    reader->carried.append(piece.data(), piece.size());
    if (line_feed != nullptr) break;
  }
  *line = std::span<char>(reader->carried);
  if (reader->failed) return false;
  return !line->empty();
}

}  // namespace

bool read_line(TextReader* reader, std::span<char>* line) {
  // The usual case: the whole line lies in the block, nothing copied.
  char* start = reader->block.data() + reader->position;
  char* line_feed = static_cast<char*>(
      std::memchr(start, '\n', reader->end - reader->position));
  if (line_feed == nullptr) return read_line_across_blocks(reader, line);
  reader->position += static_cast<std::size_t>(line_feed + 1 - start);
  *line = std::span<char>(start, drop_carriage_returns(start, line_feed + 1));
  return true;
}

bool flush_text(TextWriter* writer) {
  if (writer->failed) return false;
  if (writer->used > 0 &&
      !write_all(writer->file, writer->block.data(), writer->used)) {
    writer->failed = true;
  }
  // A large file goes to disk while the rest is still being written, so the
  // sync at the end does not wait for all of it.
  writer->written_since_writeback += writer->used;
  if (writer->written_since_writeback >= kWritebackInterval) {
    start_writing_to_disk(writer->file);
    writer->written_since_writeback = 0;
  }
  writer->used = 0;
  return !writer->failed;
}

namespace {

bool write_raw(TextWriter* writer, std::string_view bytes) {
  if (writer->used + bytes.size() > writer->block.size()) {
    if (!flush_text(writer)) return false;
    if (bytes.size() > writer->block.size()) {
      if (!write_all(writer->file, bytes.data(), bytes.size())) {
        writer->failed = true;
      }
      return !writer->failed;
    }
  }
  std::memcpy(writer->block.data() + writer->used, bytes.data(), bytes.size());
  writer->used += bytes.size();
  return true;
}

}  // namespace

bool write_line(TextWriter* writer, std::string_view line) {
  bool has_line_feed = !line.empty() && line.back() == '\n';
  if (has_line_feed) line.remove_suffix(1);
  std::size_t size = line.size() + (has_line_feed ? 2 : 0);
  if (writer->used + size > writer->block.size()) {
    // The slow way, for a line that does not fit in the block.
    return write_raw(writer, line) &&
           (!has_line_feed || write_raw(writer, "\r\n"));
  }
  char* out = writer->block.data() + writer->used;
  std::memcpy(out, line.data(), line.size());
  if (has_line_feed) {
    out[line.size()] = '\r';
    out[line.size() + 1] = '\n';
  }
  writer->used += size;
  return true;
}
