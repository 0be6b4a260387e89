#include "country_data/cty_dat.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "country_data/location_format.h"
#include "heading/decimal_number.h"

namespace roriro {

namespace {

// The widest number the location file's latitude column holds.
constexpr std::size_t kLongestNumber = kLatitudeWidth;
constexpr std::size_t kHeaderFields = 8;

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_zone(std::string_view text, int highest) {
  if (text.empty() || text.size() > 2 ||
      !std::all_of(text.begin(), text.end(), is_digit)) {
    return false;
  }
  int zone = std::stoi(std::string(text));
  return zone >= 1 && zone <= highest;
}

// A plain decimal number: no exponent, which the table's reader would take
// but a person checking the table would not expect.
bool is_plain_number(std::string_view text) {
  return !text.empty() && decimal_number_length(text) == text.size() &&
         text.find_first_of("eE") == std::string_view::npos;
}

bool is_coordinate(std::string_view text, double limit) {
  return is_plain_number(text) && text.size() <= kLongestNumber &&
         std::fabs(decimal_to_double(text)) <= limit;
}

bool is_continent(std::string_view text) {
  return text.size() == 2 && is_letter(text[0]) && is_letter(text[1]);
}

bool is_prefix_character(char c) {
  return is_letter(c) || is_digit(c) || c == '/';
}

// Splits the line at each ':'; the header's eighth field ends with one.
std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) break;
    fields.push_back(trim(line.substr(0, colon)));
    line.remove_prefix(colon + 1);
  }
  fields.push_back(line);
  return fields;
}

// Reads a country line into a new country with its primary prefix; the
// text after the eighth ':' is handed back, as it may begin the aliases.
CtyProblem read_header(std::string_view line, CtyCountry* country,
                       std::string_view* rest) {
  std::vector<std::string_view> fields = split_fields(line);
  if (fields.size() != kHeaderFields + 1) return CtyProblem::kHeaderFields;
  if (fields[0].empty()) return CtyProblem::kNoName;
  if (!is_zone(fields[1], 40) || !is_zone(fields[2], 90)) {
    return CtyProblem::kBadZone;
  }
  if (!is_continent(fields[3])) return CtyProblem::kBadContinent;
  if (!is_coordinate(fields[4], 90)) return CtyProblem::kBadLatitude;
  if (!is_coordinate(fields[5], 180)) return CtyProblem::kBadLongitude;
  if (!is_plain_number(fields[6])) return CtyProblem::kBadUtcOffset;
  std::string_view prefix = fields[7];
  // "*" marks a country that counts for one award only; its prefix is
  // the same without it.
  if (!prefix.empty() && prefix.front() == '*') prefix.remove_prefix(1);
  if (prefix.empty() || prefix.size() > kPrefixFieldWidth ||
      !std::all_of(prefix.begin(), prefix.end(), is_prefix_character)) {
    return CtyProblem::kNoPrefix;
  }
  country->name = fields[0];
  country->prefixes.push_back({std::string(prefix), std::string(fields[1]),
                               std::string(fields[4]), std::string(fields[5])});
  *rest = fields[8];
  return CtyProblem::kNone;
}

// Takes the override that opens at token[*at] into *alias and moves past
// its closing character.
bool read_override(std::string_view token, std::size_t* at, CtyPrefix* alias) {
  char open = token[*at];
  char close = open == '('   ? ')'
               : open == '[' ? ']'
               : open == '<' ? '>'
               : open == '{' ? '}'
                             : '~';
  std::size_t end = token.find(close, *at + 1);
  if (end == std::string_view::npos) return false;
  std::string_view inside = token.substr(*at + 1, end - *at - 1);
  *at = end + 1;
  switch (open) {
    case '(':
      if (!is_zone(inside, 40)) return false;
      alias->cq_zone = inside;
      return true;
    case '[':
      return is_zone(inside, 90);
    case '<': {
      std::size_t slash = inside.find('/');
      if (slash == std::string_view::npos) return false;
      std::string_view latitude = inside.substr(0, slash);
      std::string_view longitude = inside.substr(slash + 1);
      if (!is_coordinate(latitude, 90) || !is_coordinate(longitude, 180)) {
        return false;
      }
      alias->latitude = latitude;
      alias->longitude = longitude;
      return true;
    }
    case '{':
      return is_continent(inside);
    default:
      return is_plain_number(inside);
  }
}

// The prefixes a country has been given so far: a set, since one country
// may carry tens of thousands of aliases and a scan of the list per alias
// would take time in the square of their number.
using PrefixesSeen = std::unordered_set<std::string>;

// Reads one comma-separated alias. An exact call ("=") is read and checked
// like any alias, then dropped; the version entry among them is kept.
bool read_alias(std::string_view token, CtyCountry* country, CtyData* data,
                PrefixesSeen* seen) {
  token = trim(token);
  if (token.empty()) return true;
  bool exact_call = token.front() == '=';
  CtyPrefix alias = country->prefixes.front();
  alias.prefix.clear();
  for (std::size_t at = exact_call ? 1 : 0; at < token.size();) {
    char c = token[at];
    if (is_prefix_character(c)) {
      alias.prefix += c;
      ++at;
    } else if (std::string_view("([<{~").find(c) != std::string_view::npos) {
      if (!read_override(token, &at, &alias)) return false;
    } else {
      return false;
    }
  }
  if (alias.prefix.empty()) return false;
  if (exact_call) {
    std::string_view call = alias.prefix;
    if (call.size() > 3 && call.starts_with("VER") &&
        std::all_of(call.begin() + 3, call.end(), is_digit)) {
      data->version = call.substr(3);
    }
    return true;
  }
  if (alias.prefix.size() > kPrefixFieldWidth) return true;
  if (!seen->insert(alias.prefix).second) return true;
  country->prefixes.push_back(std::move(alias));
  return true;
}

// Reads the aliases of one line; true in *ended once the ';' is met.
CtyProblem read_alias_text(std::string_view text, CtyCountry* country,
                           CtyData* data, PrefixesSeen* seen, bool* ended) {
  std::size_t semicolon = text.find(';');
  *ended = semicolon != std::string_view::npos;
  if (*ended) {
    if (!trim(text.substr(semicolon + 1)).empty()) return CtyProblem::kBadAlias;
    text = text.substr(0, semicolon);
  }
  // A header's ':' among aliases means the list before it was never ended.
  if (text.find(':') != std::string_view::npos) {
    return CtyProblem::kAliasListOpen;
  }
  for (;;) {
    std::size_t comma = text.find(',');
    if (!read_alias(text.substr(0, comma), country, data, seen)) {
      return CtyProblem::kBadAlias;
    }
    if (comma == std::string_view::npos) return CtyProblem::kNone;
    text.remove_prefix(comma + 1);
  }
}

// Only tab, and CR right before the line's end, are welcome below a blank.
bool is_text(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\r' && i + 1 == line.size()) continue;
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

CtyProblem read_cty_dat(std::string_view bytes, CtyData* data,
                        std::size_t* line) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  // Editors on Windows may save the list as UTF-8 with a byte order mark,
  // which would otherwise begin the first country's name.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  *line = 0;
  bool in_aliases = false;
  PrefixesSeen seen;
  while (!bytes.empty()) {
    ++*line;
    std::size_t line_feed = bytes.find('\n');
    std::string_view text = bytes.substr(0, line_feed);
    bytes.remove_prefix(line_feed == std::string_view::npos ? bytes.size()
                                                            : line_feed + 1);
    if (!is_text(text)) return CtyProblem::kNotText;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    text = trim(text);
    if (!in_aliases) {
      if (text.empty()) continue;
      data->countries.emplace_back();
      CtyProblem problem = read_header(text, &data->countries.back(), &text);
      if (problem != CtyProblem::kNone) return problem;
      seen = {data->countries.back().prefixes.front().prefix};
    }
    bool ended = false;
    CtyProblem problem =
        read_alias_text(text, &data->countries.back(), data, &seen, &ended);
    if (problem != CtyProblem::kNone) return problem;
    in_aliases = !ended;
  }
  if (in_aliases) return CtyProblem::kAliasListOpen;
  if (data->countries.empty()) {
    *line += 1;
    return CtyProblem::kNoCountries;
  }
  return CtyProblem::kNone;
}

}  // namespace roriro
