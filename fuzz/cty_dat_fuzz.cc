// Reads arbitrary bytes as a cty.dat. Whatever is accepted must lay out as
// a location file whose every entry keeps its prefix field at 31 and
// reads back with that prefix.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "country_data/cty_dat.h"
#include "country_data/location_format.h"
#include "country_data/prefix_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  roriro::CtyData list;
  std::size_t line = 0;
  roriro::CtyProblem problem = read_cty_dat(bytes, &list, &line);
  if (problem != roriro::CtyProblem::kNone) {
    if (line == 0) std::abort();
    return 0;
  }
  if (list.countries.empty()) std::abort();
  for (const roriro::CtyCountry& country : list.countries) {
    if (country.prefixes.empty()) std::abort();
    for (const roriro::CtyPrefix& prefix : country.prefixes) {
      std::string entry = entry_for_prefix(country.name, prefix);
      if (entry.size() != roriro::kEntryLongitudeOffset + 8) std::abort();
      if (entry.find_first_of("\r\n") != std::string::npos) std::abort();
      roriro::PrefixField field =
          roriro::prefix_field_at(entry, roriro::kEntryPrefixOffset);
      std::string_view read_back(field.data(), field.size());
      if (read_back.substr(0, read_back.find(' ')) != prefix.prefix) {
        std::abort();
      }
    }
  }
  return 0;
}
