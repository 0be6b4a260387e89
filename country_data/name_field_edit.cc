#include "country_data/name_field_edit.h"

#include "country_data/prefix_table.h"

namespace {

constexpr std::size_t kColonAtPlaceholderEnd = 20;

long heading_after_placeholder(const std::string& name_field) {
  std::size_t placeholder = name_field.find("(xxx)");
  if (placeholder == std::string::npos) return -1;
  return static_cast<long>(placeholder + 1);
}

}  // namespace

long edit_name_field(std::string* name_field, std::string_view entry_text) {
  std::string& field = *name_field;

  std::size_t last_open = field.rfind('(');
  if (last_open != std::string::npos && last_open + 5 < field.size() &&
      field[last_open + 4] == ')' && field[last_open + 5] == ':') {
    std::size_t first_close = field.find("):");
    // A "):" too near the start would put the digits before the field, so
    // they go right after the last "(" instead.
    if (first_close < 3) return static_cast<long>(last_open + 1);
    return static_cast<long>(first_close - 3);
  }

  std::size_t colon = field.find(':');
  if (colon < kColonAtPlaceholderEnd) {
    field.resize(colon);
    field += " (xxx):";
    field.resize(kNameFieldWidth, ' ');
  } else if (colon == kColonAtPlaceholderEnd) {
    field.resize(colon);
    field += "(xxx):";
  } else {
    // A short entry is padded with blanks so the columns behind the name
    // field stay where they were.
    std::string_view entry_name = entry_text.substr(0, kNameFieldWidth);
    if (entry_name.find("(xxx)") == std::string_view::npos) return -1;
    field.assign(entry_name);
    field.resize(kNameFieldWidth, ' ');
  }
  return heading_after_placeholder(field);
}

bool reset_old_program_name(std::string* name_field) {
  static constexpr std::string_view kNames[] = {
      "Canada", "Asiatic Russia", "China", "Australia", "United States"};
  constexpr std::size_t kBlanksAfterColon = 6;
  for (std::string_view name : kNames) {
    if (std::string_view(*name_field).substr(0, name.size()) != name) continue;
    std::size_t colon = name.size();
    for (std::size_t i = colon; i <= colon + kBlanksAfterColon; ++i) {
      if (i < name_field->size()) (*name_field)[i] = i == colon ? ':' : ' ';
    }
    return true;
  }
  return false;
}
