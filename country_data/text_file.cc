#include "country_data/text_file.h"

#include <algorithm>
#include <cstring>

namespace roriro {

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kWritebackInterval = 8 * 1024 * 1024;

}  // namespace

bool read_more(TextReader* reader) {
  if (reader->finished) return false;
  if (reader->ctrl_z_in_block) {
    reader->finished = true;
    return false;
  }
  std::vector<char>& block = reader->block;
  if (block.empty()) {
    // One byte more than the file, so that its end shows without growing;
    // at least a page, for a file whose size cannot be told.
    constexpr std::size_t kSmallestBlock = 4096;
    std::size_t file_size = std::min(size_hint(reader->file), kReadBlockSize);
    block.resize(std::clamp(file_size + 1, kSmallestBlock, kReadBlockSize));
  }
  std::size_t kept = reader->end - reader->position;
  std::memmove(block.data(), block.data() + reader->position, kept);
  reader->position = 0;
  reader->end = kept;
  // A line longer than the block makes the block grow, so that lines of any
  // length arrive whole.
  if (kept == block.size()) block.resize(2 * block.size());
  std::size_t got = 0;
  reader->error =
      read_some(reader->file, block.data() + kept, block.size() - kept, &got);
  if (got == 0) {
    reader->finished = true;
    return false;
  }
  reader->end = kept + got;
  // Everything from a Ctrl-Z on is not data: cut the block there once,
  // instead of looking for it in every line.
  const char* ctrl_z =
      static_cast<const char*>(std::memchr(block.data() + kept, kCtrlZ, got));
  if (ctrl_z != nullptr) {
    reader->end = static_cast<std::size_t>(ctrl_z - block.data());
    reader->ctrl_z_in_block = true;
  }
  return true;
}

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

char* next_line_feed(TextReader* reader) {
  std::size_t available = reader->end - reader->position;
  // Before the first read the block is not there at all.
  if (available == 0) return nullptr;
  return static_cast<char*>(std::memchr(
      reader->block.data() + reader->position, '\n', available));
}

bool read_line(TextReader* reader, std::span<char>* line) {
  for (;;) {
    char* start = reader->block.data() + reader->position;
    char* line_feed = next_line_feed(reader);
    if (line_feed != nullptr) {
      reader->position += static_cast<std::size_t>(line_feed + 1 - start);
      *line = {start, drop_carriage_returns(start, line_feed + 1)};
      return true;
    }
    if (!read_more(reader)) break;
  }
  if (reader->error.problem != FileProblem::kNone) return false;
  // The last line, without a line end.
  char* start = reader->block.data() + reader->position;
  char* end = reader->block.data() + reader->end;
  reader->position = reader->end;
  *line = {start, drop_carriage_returns(start, end)};
  return !line->empty();
}

namespace {

// Writes bytes straight to the file. A large file goes to disk while the
// rest is still being written, so the sync at the end does not wait for all
// of it. A real country file never reaches the first 8 MiB; without the
// hints the 1,000,000-line file came to 4.2 times a plain copy.
bool write_out(TextWriter* writer, const char* data, std::size_t size) {
  if (writer->error.problem != FileProblem::kNone) return false;
  if (size > 0) {
    writer->error = write_all(writer->file, data, size);
    if (writer->error.problem != FileProblem::kNone) return false;
  }
  std::uint64_t before = writer->written;
  writer->written += size;
  if (before / kWritebackInterval != writer->written / kWritebackInterval) {
    start_writing_to_disk(writer->file);
  }
  return true;
}

}  // namespace

bool flush_text(TextWriter* writer) {
  bool written = write_out(writer, writer->block.data(), writer->used);
  writer->used = 0;
  return written;
}

bool write_unchanged(TextWriter* writer, std::string_view bytes) {
  return flush_text(writer) && write_out(writer, bytes.data(), bytes.size());
}

namespace {

bool write_raw(TextWriter* writer, std::string_view bytes) {
  if (writer->used + bytes.size() > writer->block.size()) {
    if (!flush_text(writer)) return false;
    if (bytes.size() > writer->block.size()) {
      return write_out(writer, bytes.data(), bytes.size());
    }
  }
  std::memcpy(writer->block.data() + writer->used, bytes.data(), bytes.size());
  writer->used += bytes.size();
  return true;
}

}  // namespace

bool write_line(TextWriter* writer, std::string_view line) {
  if (writer->block.empty()) writer->block.resize(kWriteBlockSize);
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

}  // namespace roriro
