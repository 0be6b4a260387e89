#ifndef RORIRO_CHART_CHART_COUNTRIES_H_
#define RORIRO_CHART_CHART_COUNTRIES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_map.h"
#include "country_data/prefix_table.h"
#include "heading/position.h"

namespace roriro {

// A country as the chart lists it: the location file's entries with the
// same name field and the same position, taken together.
struct ChartCountry {
  std::string name;  // the name field without "(xxx):", no trailing blanks
  std::vector<std::string> prefixes;  // in file order, blanks trimmed
  // Nothing when the latitude or longitude text holds no number, or one
  // past 90 or 180 degrees; the country is then listed apart.
  std::optional<Position> position;
};

// The countries in the order of their first entry. Blank entries are left
// out; entries whose position cannot be read are merged by name field and
// position text instead.
std::vector<ChartCountry> chart_countries(const PrefixTable& table);

// One location entry as a country of its own: its name, its prefix (none
// for a blank prefix field) and its position, read as chart_countries
// reads them.
ChartCountry entry_country(std::string_view entry);

// The countries whose position was read, as dots on the map, each labelled
// with its first prefix (its name when it has none).
std::vector<MapPlace> map_places(const std::vector<ChartCountry>& countries);

}  // namespace roriro

#endif  // RORIRO_CHART_CHART_COUNTRIES_H_
