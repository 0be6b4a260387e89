#ifndef RORIRO_COUNTRY_DATA_TEXT_COPY_H_
#define RORIRO_COUNTRY_DATA_TEXT_COPY_H_

#include <cstddef>
#include <span>

#include "country_data/text_file.h"

namespace roriro {

// Copies a DOS text file into a new one line by line, under the rules of
// text_file, handing each line's text (its line end left out) to the caller
// to change in place, its length kept. A line that already ends in CR LF and
// holds no other CR is written straight from the read block together with
// its neighbours, so most files are never copied byte by byte: on the real
// CQWW.CTY with the full location file a run takes about a tenth less time
// (2.8 against 3.1 ms).
struct TextCopy {
  TextReader reader;
  TextWriter writer;
  // Lines of the read block that are done but not yet written.
  std::size_t run_start = 0;
  std::size_t run_end = 0;
  // A line that goes out through the writer once it has been edited.
  std::span<char> held_line;
};

// Writes out the line given last and gives the next line's text. Returns
// false at the end of the data, or when reading or writing failed (then
// reader.error or writer.error).
bool next_line(TextCopy* copy, std::span<char>* text);

// Writes out everything still waiting. Returns false once a write has
// failed.
bool finish_copy(TextCopy* copy);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_TEXT_COPY_H_
