#include "country_data/name_field_edit.h"

#include <algorithm>

#include "country_data/location_format.h"

namespace roriro {

namespace {

constexpr std::size_t kColonAtPlaceholderEnd = 20;

long heading_after_placeholder(std::string_view field) {
  std::size_t placeholder = field.find(kPlaceholder);
  if (placeholder == std::string_view::npos) return -1;
  return static_cast<long>(placeholder + 1);
}

}  // namespace

long edit_name_field(NameField name_field, std::string_view entry_text) {
  std::string_view field(name_field.data(), name_field.size());

  // Most names hold no "(" at all: one quick forward search spares them the
  // backward one here and the search for "(xxx)" after the placeholder goes
  // in. On real files that buys nothing measurable, but without it and the
  // write-behind hints the 1,000,000-line file came to 4 times a plain copy.
  std::size_t first_open = field.find('(');
  std::size_t last_open =
      first_open == std::string_view::npos ? first_open : field.rfind('(');
  if (last_open != std::string_view::npos && last_open + 5 < field.size() &&
      field[last_open + 4] == ')' && field[last_open + 5] == ':') {
    std::size_t first_close = field.find("):");
    // A "):" too near the start would put the digits before the field, so
    // they go right after the last "(" instead.
    if (first_close < 3) return static_cast<long>(last_open + 1);
    return static_cast<long>(first_close - 3);
  }

  std::size_t colon = field.find(':');
  if (colon <= kColonAtPlaceholderEnd) {
    // The placeholder and the blanks after it overwrite the rest of the
    // field; with the colon at 20 there is no room for the blank before it.
    char* after_colon = &name_field[colon];
    if (colon < kColonAtPlaceholderEnd) *after_colon++ = ' ';
    after_colon =
        std::copy(kPlaceholder.begin(), kPlaceholder.end(), after_colon);
    *after_colon++ = ':';
    std::fill(after_colon, name_field.data() + name_field.size(), ' ');
    // Only a name holding a "(" before its colon can hold an earlier
    // "(xxx)"; otherwise the digits are those of the placeholder.
    if (first_open == std::string_view::npos || first_open > colon) {
      return static_cast<long>(after_colon - name_field.data()) - 5;
    }
    return heading_after_placeholder(field);
  }

  // A short entry is padded with blanks so the columns behind the name
  // field stay where they were.
  std::string_view entry_name = entry_text.substr(0, kNameFieldWidth);
  long heading = heading_after_placeholder(entry_name);
  if (heading < 0) return -1;
  char* after_name =
      std::copy(entry_name.begin(), entry_name.end(), name_field.data());
  std::fill(after_name, name_field.data() + name_field.size(), ' ');
  return heading;
}

bool reset_old_program_name(NameField name_field) {
  static constexpr std::string_view kNames[] = {
      "Canada", "Asiatic Russia", "China", "Australia", "United States"};
  constexpr std::size_t kBlanksAfterColon = 6;
  for (std::string_view name : kNames) {
    if (!std::equal(name.begin(), name.end(), name_field.begin())) continue;
    std::size_t colon = name.size();
    name_field[colon] = ':';
    std::fill_n(&name_field[colon + 1], kBlanksAfterColon, ' ');
    return true;
  }
  return false;
}

}  // namespace roriro
