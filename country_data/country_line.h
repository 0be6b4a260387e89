#ifndef RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_
#define RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "country_data/prefix_table.h"

// What the rewrite of one country-file line needs to know about the run.
// The table keeps each entry's heading from the station once worked out.
struct RewriteSettings {
  PrefixTable* table = nullptr;
  std::size_t prefix_offset = 31;
  bool old_program = false;  // the /O switch
  float home_latitude = 0;
  float home_longitude = 0;
};

// Why a line was written unchanged, for the note the operator is shown.
enum class LineNote { kNone, kMissingPrefix, kNoPlaceholder, kNoHeading };

// The index slot for the prefix field of a line that is to be looked up,
// or nullptr (prefix not in the table, continuation line, blank prefix
// column). Looking up a batch of lines before rewriting them lets their
// visits to memory overlap.
PrefixSlot* find_line_slot(std::string_view line,
                           const RewriteSettings& settings);

// Rewrites one line of the country file in place (its LF, if any,
// included), given what find_line_slot found for it. Only the name field,
// the first 26 characters, ever changes. *prefix_field receives the line's
// prefix field whenever a note is returned; the line is then unchanged.
LineNote rewrite_country_line(std::span<char> line,
                              const RewriteSettings& settings,
                              PrefixSlot* slot, std::string* prefix_field);

// The same for a single line, looked up on the way.
inline LineNote rewrite_country_line(std::span<char> line,
                                     const RewriteSettings& settings,
                                     std::string* prefix_field) {
  std::string_view text(line.data(), line.size());
  return rewrite_country_line(line, settings, find_line_slot(text, settings),
                              prefix_field);
}

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_
