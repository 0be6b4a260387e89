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

// Rewrites the text of one line of the country file (its line end left
// out) in place. Only the name field, the first 26 characters, ever
// changes. *prefix_field receives the line's prefix field whenever a note is
// returned; the line is then unchanged.
LineNote rewrite_country_line(std::span<char> line,
                              const RewriteSettings& settings,
                              std::string* prefix_field);

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_
