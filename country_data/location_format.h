#ifndef RORIRO_COUNTRY_DATA_LOCATION_FORMAT_H_
#define RORIRO_COUNTRY_DATA_LOCATION_FORMAT_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "country_data/cty_dat.h"
#include "heading/beam_heading.h"

namespace roriro {

// The location file, RORIRO.PRE: a line starting with '!' is a comment,
// every other line an entry of fixed columns, CR LF line ends. An entry is
// the name field (the country's name with "(xxx):" after it), the CQ zone
// right-aligned in 3 columns and two blanks (read by nothing), the prefix
// field, the latitude (north positive) right-aligned in its columns, and
// the longitude (west positive) the same, though read to the line end.
constexpr std::size_t kNameFieldWidth = 26;
constexpr std::size_t kEntryPrefixOffset = 31;
constexpr std::size_t kPrefixFieldWidth = 7;
constexpr std::size_t kEntryLatitudeOffset = 38;
constexpr std::size_t kLatitudeWidth = 8;
constexpr std::size_t kEntryLongitudeOffset =
    kEntryLatitudeOffset + kLatitudeWidth;

// Where the heading goes in a name field: its three x's become the digits.
constexpr std::string_view kPlaceholder = "(xxx)";

// The comment line with which --make-pre names the list a location file was
// made from: this, then the list's file name and " version " and its
// version when it has one.
constexpr char kMadeFromComment[] = "! Made by roriro --make-pre from ";

using PrefixField = std::array<char, kPrefixFieldWidth>;

// The 7 prefix characters at offset in a line's text (an entry's at
// kEntryPrefixOffset, a country line's where its file puts them);
// characters past its end count as blanks.
PrefixField prefix_field_at(std::string_view text, std::size_t offset);

// An entry's latitude and longitude texts, each from its column to the line
// end. The latitude's is empty when its own columns are blank: it would
// otherwise read the longitude.
struct CoordinateTexts {
  std::string_view latitude;
  std::string_view longitude;
};
CoordinateTexts coordinate_texts(std::string_view entry);

// The entry's position; nothing when a coordinate holds no number or lies
// off the globe.
std::optional<Position> entry_position(std::string_view entry);

// The entry's text from the latitude's column on, as written.
std::string_view position_text(std::string_view entry);

// The entry's name field with "(xxx)" (and a colon right after it) taken
// out and blanks trimmed: the country's name.
std::string country_name(std::string_view entry);

// One entry, without its line end: the name field padded to its width, the
// zone, the prefix field, the latitude and the longitude, each in its
// columns. A full field touches the next.
std::string location_entry(std::string_view name_field, std::string_view zone,
                           std::string_view prefix, std::string_view latitude,
                           std::string_view longitude);

// The entry --make-pre writes for one prefix of a country: the name cut to
// 19 characters with " (xxx):" behind it, then the prefix's fields.
std::string entry_for_prefix(std::string_view country_name,
                             const CtyPrefix& prefix);

// A whole location file, CR LF line ends: "!" comment lines naming the
// source (its file name and version), then every prefix of every country.
std::string location_file_text(const CtyData& data,
                               std::string_view source_name);

// How many entries location_file_text writes.
std::size_t location_entry_count(const CtyData& data);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_LOCATION_FORMAT_H_
