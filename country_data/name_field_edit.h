#ifndef RORIRO_COUNTRY_DATA_NAME_FIELD_EDIT_H_
#define RORIRO_COUNTRY_DATA_NAME_FIELD_EDIT_H_

#include <span>
#include <string_view>

#include "country_data/location_format.h"

namespace roriro {

// The name field of a country line that is looked up: such a line always
// reaches its prefix column, so the field is always whole.
using NameField = std::span<char, kNameFieldWidth>;

// Gives a country line's name field a place for its heading: keeps an
// existing "(nnn):" heading, puts "(xxx):" after the name, or, when the
// field has no usable colon, takes the location entry's own name field,
// which holds "(xxx)". Returns the offset of the three heading characters,
// or -1 when the entry's name field has no "(xxx)"; the field is then left
// as it was.
long edit_name_field(NameField name_field, std::string_view entry_text);

// For older versions of the logging program: when the name field begins with
// one of the five names whose zones those versions derive from the name,
// removes the heading behind the name and returns true.
bool reset_old_program_name(NameField name_field);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_NAME_FIELD_EDIT_H_
