#include "country_data/location_layout.h"

#include "country_data/prefix_table.h"

namespace {

// Leaves room for " (xxx):" in the 26-character name field.
constexpr std::size_t kLongestName = 19;
constexpr std::size_t kZoneWidth = 3;
constexpr std::size_t kNumberWidth = 8;

void append_right_aligned(std::string* line, std::string_view text,
                          std::size_t width) {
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

std::string location_entry(std::string_view name, const CtyPrefix& prefix) {
  std::string line;
  std::string name_field(name.substr(0, kLongestName));
  name_field += " (xxx):";
  append_padded(&line, name_field, kNameFieldWidth);
  append_right_aligned(&line, prefix.cq_zone, kZoneWidth);
  line += "  ";
  append_padded(&line, prefix.prefix, kPrefixFieldWidth);
  append_right_aligned(&line, prefix.latitude, kNumberWidth);
  append_right_aligned(&line, prefix.longitude, kNumberWidth);
  return line;
}

std::string location_file_text(const CtyData& data,
                               std::string_view source_name) {
  std::string text =
      "! RORIRO.PRE - reference latitude (north +) and longitude (west +) "
      "per prefix\r\n";
  text += kMadeFromComment;
  text += printable_name(source_name);
  if (!data.version.empty()) {
    text += " version ";
    text += data.version;
  }
  text += "\r\n";
  text += "!Name (xxx):              CQ   Prefix  Lat     Lon\r\n";
  for (const CtyCountry& country : data.countries) {
    for (const CtyPrefix& prefix : country.prefixes) {
      text += location_entry(country.name, prefix);
      text += "\r\n";
    }
  }
  return text;
}

std::size_t location_entry_count(const CtyData& data) {
  std::size_t count = 0;
  for (const CtyCountry& country : data.countries) {
    count += country.prefixes.size();
  }
  return count;
}
