#include "country_data/country_line.h"

#include <algorithm>

#include "country_data/name_field_edit.h"
#include "heading/beam_heading.h"

namespace roriro {

namespace {

// Continuation lines and lines whose prefix column is blank are written
// unchanged. Past the line's end a column counts as blank, so a short line
// is never looked up.
bool is_looked_up(std::string_view text, std::size_t prefix_offset) {
  if (text.size() <= prefix_offset || text[0] == '&') return false;
  std::size_t column_end = std::min(text.size(), prefix_offset + 3);
  for (std::size_t i = prefix_offset; i < column_end; ++i) {
    if (text[i] != ' ') return true;
  }
  return false;
}

// Gives the note for a line written unchanged, with its prefix field.
LineNote noted(LineNote note, std::string_view text,
               const RewriteSettings& settings, std::string* prefix_field) {
  PrefixField field = prefix_field_at(text, settings.prefix_offset);
  prefix_field->assign(field.data(), field.size());
  return note;
}

// Works out an entry's heading text on the first line that needs it and
// keeps it: a short country file names few of the entries, and working all
// of them out first made a 400-line run with 10,000 entries two-thirds
// slower. On real files keeping it buys nothing measurable, but without it a
// 1,000,000-line file took 2.7 times as long, past 4 times a plain copy.
const EntryHeading& heading_of(std::size_t entry,
                               const RewriteSettings& settings,
                               std::vector<EntryHeading>* headings) {
  EntryHeading& heading = (*headings)[entry];
  if (!heading.worked_out) {
    CoordinateTexts texts =
        coordinate_texts(entry_text(*settings.table, entry));
    HeadingText digits;
    switch (write_beam_heading(settings.station, texts.latitude,
                               texts.longitude, digits.data())) {
      case BeamHeadingResult::kWritten:
        heading.text = digits;
        break;
      case BeamHeadingResult::kNoPosition:
        heading.position_usable = false;
        break;
      case BeamHeadingResult::kNoHeading:
        break;
    }
    heading.worked_out = true;
  }
  return heading;
}

}  // namespace

LineNote rewrite_country_line(std::span<char> line,
                              const RewriteSettings& settings,
                              std::vector<EntryHeading>* headings,
                              std::string* prefix_field) {
  std::string_view text(line.data(), line.size());
  if (!is_looked_up(text, settings.prefix_offset)) return LineNote::kNone;
  // A looked-up line reaches its prefix column, so its name field is whole.
  NameField name_field(line.data(), kNameFieldWidth);
  if (settings.old_program && reset_old_program_name(name_field)) {
    return LineNote::kNone;
  }
  long found =
      find_prefix(*settings.table, text.substr(settings.prefix_offset));
  if (found < 0) {
    return noted(LineNote::kMissingPrefix, text, settings, prefix_field);
  }
  auto entry = static_cast<std::size_t>(found);
  std::string_view entry_line = entry_text(*settings.table, entry);
  const EntryHeading& heading = heading_of(entry, settings, headings);
  if (!heading.text) {
    // The line stays as it was; the edit is tried on a copy only to tell
    // which note the operator gets. A missing placeholder is told first.
    std::array<char, kNameFieldWidth> copy;
    std::copy_n(line.data(), kNameFieldWidth, copy.data());
    LineNote note = LineNote::kNoPlaceholder;
    if (edit_name_field(copy, entry_line) >= 0) {
      note = heading.position_usable ? LineNote::kNoHeading
                                     : LineNote::kNoPosition;
    }
    return noted(note, text, settings, prefix_field);
  }
  long position = edit_name_field(name_field, entry_line);
  if (position < 0) {
    return noted(LineNote::kNoPlaceholder, text, settings, prefix_field);
  }
  std::copy(heading.text->begin(), heading.text->end(),
            name_field.begin() + position);
  return LineNote::kNone;
}

}  // namespace roriro
