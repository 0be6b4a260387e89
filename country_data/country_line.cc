#include "country_data/country_line.h"

#include <algorithm>
#include <array>

#include "country_data/name_field_edit.h"
#include "heading/beam_heading.h"

namespace {

std::string_view text_from(std::string_view text, std::size_t offset) {
  return offset < text.size() ? text.substr(offset) : std::string_view();
}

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

void write_prefix_field(std::string_view text, std::size_t prefix_offset,
                        std::string* prefix_field) {
  PrefixField field = prefix_field_at(text, prefix_offset);
  prefix_field->assign(field.data(), field.size());
}

// The text of the entry a slot stands for.
std::string_view entry_of(const RewriteSettings& settings,
                          const PrefixSlot& slot) {
  return entry_text(*settings.table, slot.entry_plus_one - 1);
}

// Works out the slot's heading text on the first line that needs it.
void work_out_heading(const RewriteSettings& settings, PrefixSlot* slot) {
  if (slot->heading_state == HeadingState::kUnknown) {
    std::string_view text = entry_of(settings, *slot);
    bool known = write_beam_heading(
        settings.home_latitude, settings.home_longitude,
        text_from(text, kEntryLatitudeOffset),
        text_from(text, kEntryLongitudeOffset), slot->heading.data());
    slot->heading_state = known ? HeadingState::kKnown : HeadingState::kNone;
  }
}

}  // namespace

LineNote rewrite_country_line(std::span<char> line,
                              const RewriteSettings& settings,
                              std::string* prefix_field) {
  std::string_view text(line.data(), line.size());
  if (!is_looked_up(text, settings.prefix_offset)) return LineNote::kNone;
  // A looked-up line reaches its prefix column, so its name field is whole.
  NameField name_field(line.data(), kNameFieldWidth);
  if (settings.old_program && reset_old_program_name(name_field)) {
    return LineNote::kNone;
  }
  PrefixSlot* slot =
      find_prefix_slot(settings.table, text, settings.prefix_offset);
  if (slot == nullptr) {
    write_prefix_field(text, settings.prefix_offset, prefix_field);
    return LineNote::kMissingPrefix;
  }

  use_headings_from(settings.table, settings.home_latitude,
                    settings.home_longitude);
  work_out_heading(settings, slot);
  if (slot->heading_state != HeadingState::kKnown) {
    // The line stays as it was; the edit is tried on a copy only to tell
    // which note the operator gets.
    std::array<char, kNameFieldWidth> copy;
    std::copy_n(line.data(), kNameFieldWidth, copy.data());
    bool placeable = edit_name_field(copy, entry_of(settings, *slot)) >= 0;
    write_prefix_field(text, settings.prefix_offset, prefix_field);
    return placeable ? LineNote::kNoHeading : LineNote::kNoPlaceholder;
  }
  // Most lines keep their own name, so the entry's text, elsewhere in
  // memory, is read only for the others. Neither step changes the field
  // when it fails.
  long position = place_heading(name_field);
  if (position == kNeedsEntryNameField) {
    position = take_entry_name_field(name_field, entry_of(settings, *slot));
  }
  if (position < 0) {
    write_prefix_field(text, settings.prefix_offset, prefix_field);
    return LineNote::kNoPlaceholder;
  }
  std::copy(slot->heading.begin(), slot->heading.end(),
            name_field.begin() + position);
  return LineNote::kNone;
}
