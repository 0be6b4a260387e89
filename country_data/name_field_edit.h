#ifndef RORIRO_COUNTRY_DATA_NAME_FIELD_EDIT_H_
#define RORIRO_COUNTRY_DATA_NAME_FIELD_EDIT_H_

#include <span>
#include <string_view>

#include "country_data/prefix_table.h"

// The name field of a country line that is looked up: such a line always
// reaches its prefix column, so the field is always whole.
using NameField = std::span<char, kNameFieldWidth>;

// Gives a country line's name field a place for its heading from its own
// text: keeps an existing "(nnn):" heading, or puts "(xxx):" after the
// name. Returns the offset of the three heading characters, or
// kNeedsEntryNameField when the field has no usable colon; the field is
// then left as it was.
constexpr long kNeedsEntryNameField = -2;
long place_heading(NameField name_field);

// Replaces the name field with the location entry's own, which holds the
// place for the heading. Returns the offset of the three heading
// characters, or -1 when the entry's name field has no "(xxx)"; the field is
// then left as it was.
long take_entry_name_field(NameField name_field, std::string_view entry_text);

// Both steps: the entry's name field is taken only when the line's own has
// no place for the heading.
inline long edit_name_field(NameField name_field, std::string_view entry_text) {
  long position = place_heading(name_field);
  if (position != kNeedsEntryNameField) return position;
  return take_entry_name_field(name_field, entry_text);
}

// For older versions of the logging program: when the name field begins with
// one of the five names whose zones those versions derive from the name,
// removes the heading behind the name and returns true.
bool reset_old_program_name(NameField name_field);

#endif  // RORIRO_COUNTRY_DATA_NAME_FIELD_EDIT_H_
