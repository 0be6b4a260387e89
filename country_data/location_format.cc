/*
 * Builds and reads the location file's fixed-column entries. The writers (location_entry,
 * entry_for_prefix, location_file_text) pad left-aligned fields and right-align zone and
 * coordinates to the header's widths. The readers (prefix_field_at, coordinate_texts,
 * entry_position, country_name) take fields back from those same offsets and cope with lines that
 * end early. Because both sides share the header's constants, changing a width or offset moves
 * reading and writing together.
 */
#include "country_data/location_format.h"

#include <algorithm>
#include <cstring>

namespace roriro {

namespace {

// Leaves room for " (xxx):" in the 26-character name field.
constexpr std::size_t kLongestName = 19;
constexpr std::size_t kZoneWidth = 3;
// A minimum only: a longer longitude is appended whole and runs on to the line end.
constexpr std::size_t kLongitudeWidth = 8;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view text_from(std::string_view text, std::size_t offset) {
  // An offset past the end would make substr throw out_of_range, so it yields an empty view
  // instead.
  return offset < text.size() ? text.substr(offset) : std::string_view();
}

void append_right_aligned(std::string* line, std::string_view text,
                          std::size_t width) {
  // Text at or over the width goes in unpadded, so a full field touches the next and a longer one
  // shifts every later column.
  if (text.size() < width) line->append(width - text.size(), ' ');
  *line += text;
}

void append_padded(std::string* line, std::string_view text,
                   std::size_t width) {
  *line += text;
  if (text.size() < width) line->append(width - text.size(), ' ');
}

// A line break in a file name would end the comment line and make the rest
// of the name an entry; other control bytes and bytes beyond ASCII show
// differently on every system, if at all.
std::string printable_name(std::string_view name) {
  std::string printable(name);
  for (char& c : printable) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) c = '?';
  }
  return printable;
}

}  // namespace

PrefixField prefix_field_at(std::string_view text, std::size_t offset) {
  PrefixField field;
  // Fast path: the whole 7-character field lies inside the line.
  if (offset + kPrefixFieldWidth <= text.size()) {
    std::memcpy(field.data(), text.data() + offset, kPrefixFieldWidth);
    return field;
  }
  // A short line gives its remaining characters and blanks after them, e.g. a 33-character line at
  // offset 31 gives 2 characters and 5 blanks.
  field.fill(' ');
  if (offset < text.size()) {
    std::copy_n(text.data() + offset, text.size() - offset, field.begin());
  }
  return field;
}

CoordinateTexts coordinate_texts(std::string_view entry) {
  std::string_view latitude = text_from(entry, kEntryLatitudeOffset);
  std::size_t start = 0;
  while (start < latitude.size() && is_blank(latitude[start])) ++start;
  // Eight leading blanks mean the latitude's own columns are empty. With latitude "" and longitude
  // "35.00", 11 blanks precede "35.00", so the text is dropped rather than read as the longitude.
  if (start >= kLatitudeWidth) latitude = std::string_view();
  return {latitude, text_from(entry, kEntryLongitudeOffset)};
}

std::optional<Position> entry_position(std::string_view entry) {
  CoordinateTexts texts = coordinate_texts(entry);
  return read_entry_position(texts.latitude, texts.longitude);
}

std::string_view position_text(std::string_view entry) {
  return text_from(entry, kEntryLatitudeOffset);
}

std::string country_name(std::string_view entry) {
  std::string name(entry.substr(0, kNameFieldWidth));
  // Only the first "(xxx)" inside the 26-character field is removed.
  std::size_t placeholder = name.find(kPlaceholder);
  if (placeholder != std::string::npos) {
    std::size_t end = placeholder + kPlaceholder.size();
    // The bounds check keeps a placeholder ending the field from reading past it.
    if (end < name.size() && name[end] == ':') ++end;
    name.erase(placeholder, end - placeholder);
  }
  return std::string(trimmed(name));
}

std::string location_entry(std::string_view name_field, std::string_view zone,
                           std::string_view prefix, std::string_view latitude,
                           std::string_view longitude) {
  std::string line;
  append_padded(&line, name_field, kNameFieldWidth);
  append_right_aligned(&line, zone, kZoneWidth);
  line += "  ";
  append_padded(&line, prefix, kPrefixFieldWidth);
  append_right_aligned(&line, latitude, kLatitudeWidth);
  append_right_aligned(&line, longitude, kLongitudeWidth);
  return line;
}

std::string entry_for_prefix(std::string_view country_name,
                             const CtyPrefix& prefix) {
  // 19 characters plus the 7 of " (xxx):" fill the 26-column name field exactly.
  std::string name_field(country_name.substr(0, kLongestName));
  name_field += " ";
  name_field += kPlaceholder;
  name_field += ":";
  return location_entry(name_field, prefix.cq_zone, prefix.prefix,
                        prefix.latitude, prefix.longitude);
}

std::string location_file_text(const CtyData& data,
                               std::string_view source_name) {
  std::string text =
      "! RORIRO.PRE - reference latitude (north +) and longitude (west +) "
      "per prefix\r\n";
  text += kMadeFromComment;
  // Only the file name is made printable; the version is appended as it stands.
  text += printable_name(source_name);
  if (!data.version.empty()) {
    text += " version ";
    text += data.version;
  }
  text += "\r\n";
  text += "!Name (xxx):              CQ   Prefix  Lat     Lon\r\n";
  for (const CtyCountry& country : data.countries) {
    for (const CtyPrefix& prefix : country.prefixes) {
      text += entry_for_prefix(country.name, prefix);
      text += "\r\n";
    }
  }
  return text;
}

// Matches the entry lines location_file_text writes; its three comment lines are not counted.
std::size_t location_entry_count(const CtyData& data) {
  std::size_t count = 0;
  for (const CtyCountry& country : data.countries) {
    count += country.prefixes.size();
  }
  return count;
}

}  // namespace roriro
