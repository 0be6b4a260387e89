#include "country_data/text_file.h"

#include <cstring>

namespace {

constexpr char kCtrlZ = 0x1A;

bool refill(TextReader* reader) {
  long long got =
      read_some(reader->file, reader->block.data(), reader->block.size());
  if (got < 0) reader->failed = true;
  if (got <= 0) {
    reader->finished = true;
    return false;
  }
  reader->position = 0;
  reader->end = static_cast<std::size_t>(got);
  return true;
}

}  // namespace

bool read_line(TextReader* reader, std::string* line) {
  line->clear();
  while (!reader->finished) {
    if (reader->position == reader->end && !refill(reader)) break;
    const char* start = reader->block.data() + reader->position;
    std::size_t available = reader->end - reader->position;
    const char* line_feed =
        static_cast<const char*>(std::memchr(start, '\n', available));
    std::size_t span =
        line_feed == nullptr ? available : static_cast<std::size_t>(line_feed - start) + 1;
    for (std::size_t i = 0; i < span; ++i) {
      char c = start[i];
      if (c == '\r') continue;
      if (c == kCtrlZ) {
        reader->finished = true;
        break;
      }
      line->push_back(c);
    }
    reader->position += span;
    if (line_feed != nullptr && !reader->finished) return true;
  }
  if (reader->failed) return false;
  return !line->empty();
}

bool flush_text(TextWriter* writer) {
  if (writer->failed) return false;
  if (writer->used > 0 &&
      !write_all(writer->file, writer->block.data(), writer->used)) {
    writer->failed = true;
  }
  writer->used = 0;
  return !writer->failed;
}

bool write_text(TextWriter* writer, std::string_view text) {
  for (char c : text) {
    // Room for the two bytes of a line end.
    if (writer->used + 2 > writer->block.size() && !flush_text(writer)) {
      return false;
    }
    if (c == '\n') writer->block[writer->used++] = '\r';
    writer->block[writer->used++] = c;
  }
  return !writer->failed;
}
