#ifndef RORIRO_COUNTRY_DATA_CTY_DAT_H_
#define RORIRO_COUNTRY_DATA_CTY_DAT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace roriro {

// A prefix of one country with the CQ zone and position it stands for.
// Numbers stay the texts the file gives, so that a table made from them has
// the same bytes on every system.
struct CtyPrefix {
  std::string prefix;  // without "*" and without overrides
  std::string cq_zone;
  std::string latitude;   // north positive
  std::string longitude;  // west positive
};

// One country: its name, its primary prefix, then its plain alias prefixes
// in file order. Exact-call aliases ("=") are not kept.
struct CtyCountry {
  std::string name;
  std::vector<CtyPrefix> prefixes;
};

struct CtyData {
  std::vector<CtyCountry> countries;
  std::string version;  // e.g. "20230502" from "=VER20230502"; or empty
};

// Why bytes are not a country list, at *line.
enum class CtyProblem {
  kNone,
  kNotText,       // a control byte other than tab, CR before LF, or Ctrl-Z
  kHeaderFields,  // not 8 fields each ended by ':'
  kNoName,
  kNoPrefix,
  kBadZone,  // CQ or ITU zone not a whole number in range
  kBadContinent,
  kBadLatitude,   // not a number of -90..90 in at most 8 characters
  kBadLongitude,  // not a number of -180..180 in at most 8 characters
  kBadUtcOffset,
  kBadAlias,       // an empty, unclosed or unknown override, or odd bytes
  kAliasListOpen,  // a country line, or the end, before the ';'
  kNoCountries,
};

// Reads a cty.dat country list: for each country a line of 8 fields ended
// by ':' (name, CQ zone, ITU zone, continent, latitude, longitude, UTC
// offset, primary prefix), then its aliases, comma-separated over any
// number of lines, ended by ';'. CR LF or LF line ends; a Ctrl-Z ends the
// data. On a problem, *line is its line number (from 1) and *data is
// incomplete.
CtyProblem read_cty_dat(std::string_view bytes, CtyData* data,
                        std::size_t* line);

}  // namespace roriro

#endif  // RORIRO_COUNTRY_DATA_CTY_DAT_H_
