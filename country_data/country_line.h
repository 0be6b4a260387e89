#ifndef RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_
#define RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "country_data/prefix_table.h"

// What the rewrite of one country-file line needs to know about the run.
struct RewriteSettings {
  const PrefixTable* table = nullptr;
  std::size_t prefix_offset = 31;
  bool old_program = false;  // the /O switch
  float home_latitude = 0;
  float home_longitude = 0;
};

// Each location entry's heading text, worked out the first time a line
// needs it. State per entry: unknown, known, or no heading possible.
struct HeadingCache {
  enum State : char { kUnknown, kKnown, kNone };
  struct Slot {
    State state = kUnknown;
    std::array<char, 3> text{};
  };
  std::vector<Slot> slots;
};

// Why a line was written unchanged, for the note the operator is shown.
enum class LineNote { kNone, kMissingPrefix, kNoPlaceholder, kNoHeading };

// Rewrites one line of the country file (its LF, if any, included). The new
// line is *name_field followed by line from offset 26 on; *name_field holds
// the line's first 26 characters, edited or not. *prefix_field receives the
// line's prefix field whenever a note is returned.
LineNote rewrite_country_line(std::string_view line,
                              const RewriteSettings& settings,
                              HeadingCache* cache, std::string* name_field,
                              std::string* prefix_field);

#endif  // RORIRO_COUNTRY_DATA_COUNTRY_LINE_H_
