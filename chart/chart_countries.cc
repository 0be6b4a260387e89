/*
 * Builds the chart's countries from a location table: each non-blank entry is read alone by
 * entry_country, then either starts a new country or lends its prefix to the country met first
 * under the same key. Entries whose position reads are keyed by raw name field and numbers;
 * unreadable ones by name field and trimmed position text, in a separate map, so the two kinds
 * never merge. map_places then turns the countries that have a position into labelled dots.
 */
#include "chart/chart_countries.h"

#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "country_data/location_format.h"

namespace roriro {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

using ReadKey = std::tuple<std::string, double, double>;
using UnreadKey = std::tuple<std::string, std::string>;

}  // namespace

std::vector<ChartCountry> chart_countries(const PrefixTable& table) {
  std::vector<ChartCountry> countries;
  std::map<ReadKey, std::size_t> read_index;
  std::map<UnreadKey, std::size_t> unread_index;
  for (std::size_t entry = 0; entry < entry_count(table); ++entry) {
    std::string_view text = entry_text(table, entry);
    if (trimmed(text).empty()) continue;
    // The key is the raw name field rather than the cleaned name, so "Tunisia:" and "Tunisia
    // (xxx):" stay two countries.
    std::string name_field(text.substr(0, kNameFieldWidth));
    ChartCountry alone = entry_country(text);
    std::size_t* index = nullptr;
    std::size_t next = countries.size();
    if (alone.position) {
      ReadKey key{name_field, alone.position->latitude,
                  alone.position->longitude_west};
      // try_emplace stores next only for a key not seen before and otherwise keeps the stored
      // index, so comparing it with next below tells a new country from a repeat.
      index = &read_index.try_emplace(key, next).first->second;
    } else {
      std::string position(trimmed(position_text(text)));
      index =
          &unread_index.try_emplace({name_field, position}, next).first->second;
    }
    if (*index == next) {
      countries.push_back(alone);
    } else if (!alone.prefixes.empty()) {
      // A repeat adds only its own prefix; one with a blank prefix field adds nothing.
      countries[*index].prefixes.push_back(alone.prefixes.front());
    }
  }
  return countries;
}

ChartCountry entry_country(std::string_view text) {
  ChartCountry country;
  country.name = country_name(text);
  // Read as the country file's rewrite reads it, so that the sheet lists
  // apart exactly the entries the rewrite gives no heading for.
  country.position = entry_position(text);
  PrefixField field = prefix_field_at(text, kEntryPrefixOffset);
  std::string_view prefix =
      trimmed(std::string_view(field.data(), field.size()));
  if (!prefix.empty()) country.prefixes.emplace_back(prefix);
  return country;
}

std::vector<MapPlace> map_places(const std::vector<ChartCountry>& countries) {
  std::vector<MapPlace> places;
  for (const ChartCountry& country : countries) {
    if (!country.position) continue;
    std::string label =
        country.prefixes.empty() ? country.name : country.prefixes.front();
    places.push_back({label, *country.position});
  }
  return places;
}

}  // namespace roriro
