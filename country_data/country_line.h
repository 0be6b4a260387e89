#ifndef RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_
#define RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "country_data/prefix_table.h"
#include "heading/position.h"

namespace roriro {

// What the rewrite of one country-file line needs to know about the run.
struct RewriteSettings {
  const PrefixTable* table = nullptr;
  std::size_t prefix_offset = 31;
  bool old_program = false;  // the /O switch
  // As the prompts read it, each value a float: the headings are worked
  // out from those floats (see beam_heading.h).
  Position station;
};

using HeadingText = std::array<char, 3>;

// A location entry's heading text from the station, once a line has needed
// it. A run keeps one for each entry of the table, in entry order.
struct EntryHeading {
  bool worked_out = false;
  bool position_usable = true;
  std::optional<HeadingText> text;  // none when the entry gives no heading
};

// Why a line was written unchanged, for the note the operator is shown.
enum class LineNote {
  kNone,
  kMissingPrefix,
  kNoPlaceholder,
  kNoPosition,
  kNoHeading,
};

// Rewrites the text of one line of the country file (its line end left
// out) in place. Only the name field, the first 26 characters, ever
// changes. *prefix_field receives the line's prefix field whenever a note is
// returned; the line is then unchanged. *headings are the run's, one for each
// entry of the table; the rewrite works them out as lines need them.
LineNote rewrite_country_line(std::span<char> line,
                              const RewriteSettings& settings,
                              std::vector<EntryHeading>* headings,
                              std::string* prefix_field);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_
