#ifndef RORIRO_COUNTRY_DATA_LOCATION_LAYOUT_H_
#define RORIRO_COUNTRY_DATA_LOCATION_LAYOUT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "country_data/cty_dat.h"

// One location-file entry, without its line end: the name cut to 19
// characters with " (xxx):" behind it, padded to 26; the CQ zone
// right-aligned in 3 columns and two blanks; the prefix field; the
// latitude right-aligned in 8 columns; the longitude the same.
std::string location_entry(std::string_view name, const CtyPrefix& prefix);

// A whole location file, CR LF line ends: "!" comment lines naming the
// source (its file name and version), then every prefix of every country.
std::string location_file_text(const CtyData& data,
                               std::string_view source_name);

// How many entries location_file_text writes.
std::size_t location_entry_count(const CtyData& data);

#endif  // RORIRO_COUNTRY_DATA_LOCATION_LAYOUT_H_
