#include "chart/chart_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "country_data/prefix_table.h"

namespace {

constexpr double kRadius = 6371.0088;
const double kPi = 4 * std::atan(1.0);

struct Vector3 {
  double x, y, z;
};

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 unit_vector(double latitude, double longitude_east) {
  double phi = latitude * kPi / 180;
  double lambda = longitude_east * kPi / 180;
  return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda),
          std::sin(phi)};
}

// The heading worked out another way than the program's: the direction of
// the great circle at the station is the circle's pole crossed with the
// station, read against the local north and east.
double vector_heading(double latitude, double longitude_west,
                      double to_latitude, double to_longitude_west) {
  Vector3 from = unit_vector(latitude, -longitude_west);
  Vector3 to = unit_vector(to_latitude, -to_longitude_west);
  Vector3 along = cross(cross(from, to), from);
  double lambda = -longitude_west * kPi / 180;
  double phi = latitude * kPi / 180;
  Vector3 east{-std::sin(lambda), std::cos(lambda), 0};
  Vector3 north{-std::sin(phi) * std::cos(lambda),
                -std::sin(phi) * std::sin(lambda), std::cos(phi)};
  double heading = std::atan2(dot(along, east), dot(along, north)) * 180 / kPi;
  return heading < 0 ? heading + 360 : heading;
}

double haversine_km(double latitude, double longitude_west, double to_latitude,
                    double to_longitude_west) {
  double phi1 = latitude * kPi / 180;
  double phi2 = to_latitude * kPi / 180;
  double half_dphi = (phi2 - phi1) / 2;
  double half_dlambda = (longitude_west - to_longitude_west) * kPi / 360;
  double a = std::sin(half_dphi) * std::sin(half_dphi) +
             std::cos(phi1) * std::cos(phi2) * std::sin(half_dlambda) *
                 std::sin(half_dlambda);
  return 2 * kRadius * std::asin(std::sqrt(a));
}

// The rounding's half unit, and a hair for the two ways' own errors.
constexpr double kHalfUnit = 0.5 + 1e-6;

std::vector<std::string> lines_of(const std::string& sheet) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < sheet.size()) {
    std::size_t end = sheet.find("\r\n", start);
    if (end == std::string::npos) end = sheet.size();
    lines.push_back(sheet.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Every line is printable ASCII in 80 columns and ends in CR LF.
void expect_printable_text(const std::string& sheet, const std::string& where) {
  ASSERT_GE(sheet.size(), 2u) << where;
  EXPECT_EQ(sheet.substr(sheet.size() - 2), "\r\n") << where;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    char c = sheet[i];
    if (c == '\n') {
      EXPECT_TRUE(i > 0 && sheet[i - 1] == '\r') << where << " at " << i;
    } else if (c == '\r') {
      EXPECT_TRUE(i + 1 < sheet.size() && sheet[i + 1] == '\n')
          << where << " at " << i;
    } else {
      EXPECT_TRUE(c >= ' ' && c <= '~') << where << " at " << i;
    }
  }
  for (const std::string& line : lines_of(sheet)) {
    EXPECT_LE(line.size(), 80u) << where << ": " << line;
  }
}

// A row with a heading: it starts with its three digits.
bool is_headed_row(const std::string& line) {
  return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

std::string first_word(const std::string& text) {
  return text.substr(0, text.find(' '));
}

TEST(ChartSheet, EveryRowOfTheRealDataMatchesAnIndependentCalculation) {
  PrefixTable table;
  FileError error;
  ASSERT_EQ(load_prefix_table(RORIRO_TESTDATA "/RORIRO.PRE", &table, &error),
            LoadResult::kLoaded);
  std::vector<ChartCountry> countries = chart_countries(table);
  // By name and first prefix, which the sheet shows whole.
  std::map<std::string, const ChartCountry*> by_key;
  for (const ChartCountry& country : countries) {
    ASSERT_TRUE(country.position_read) << country.name;
    ASSERT_FALSE(country.prefixes.empty()) << country.name;
    by_key[country.name + "|" + country.prefixes.front()] = &country;
  }
  ASSERT_EQ(by_key.size(), countries.size());

  const struct {
    const char* where;
    double latitude, longitude_west;
  } stations[] = {
      {"W1AW", 41.7148f, 72.7273f},
      {"Tokyo", 35.6895f, -139.6917f},
      {"Wellington", -41.2865f, -174.7762f},
  };
  for (const auto& station : stations) {
    std::string sheet =
        chart_sheet(countries, station.latitude, station.longitude_west,
                    ChartDate{2027, 10, 30});
    expect_printable_text(sheet, station.where);
    std::map<std::string, int> seen;
    int last_heading = -1;
    int sector_start = -1;
    for (const std::string& line : lines_of(sheet)) {
      if (line.starts_with("--- ") && line.ends_with(" degrees ---")) {
        sector_start = std::stoi(line.substr(4, 3));
        EXPECT_EQ(line, "--- " + line.substr(4, 3) + " to " +
                            std::to_string(sector_start + 29 + 1000).substr(1) +
                            " degrees ---");
        continue;
      }
      if (!is_headed_row(line)) continue;
      std::string key = line.substr(50) + "|" + first_word(line.substr(24));
      SCOPED_TRACE(std::string(station.where) + ": " + line);
      ASSERT_EQ(by_key.count(key), 1u);
      ++seen[key];
      const ChartCountry& country = *by_key[key];
      int heading = std::stoi(line.substr(0, 3));
      int long_path = std::stoi(line.substr(5, 3));
      long km = std::stol(line.substr(8, 7));
      long miles = std::stol(line.substr(15, 7));

      double expected_heading =
          vector_heading(station.latitude, station.longitude_west,
                         country.latitude, country.longitude_west);
      double off = std::fabs(heading - expected_heading);
      EXPECT_LE(std::min(off, 360 - off), kHalfUnit);
      EXPECT_EQ(long_path, (heading + 180) % 360);
      double expected_km =
          haversine_km(station.latitude, station.longitude_west,
                       country.latitude, country.longitude_west);
      EXPECT_LE(std::fabs(km - expected_km), kHalfUnit);
      EXPECT_LE(std::fabs(miles - expected_km / 1.609344), kHalfUnit);
      EXPECT_GE(heading, last_heading);
      EXPECT_EQ(heading / 30 * 30, sector_start);
      last_heading = heading;
    }
    EXPECT_EQ(seen.size(), countries.size()) << station.where;
    for (const auto& [key, count] : seen) {
      EXPECT_EQ(count, 1) << station.where << " " << key;
    }
  }
}

ChartCountry country_at(double latitude, double longitude_west) {
  return {"Somewhere", {"SW"}, true, latitude, longitude_west};
}

TEST(ChartFigures, RoundsHalfToEvenAndNorthStaysBelow360) {
  const struct {
    double latitude, longitude_west;  // from the station at 0 N, 0 W
    bool has_heading;
    int short_path, long_path;
    long kilometres, miles;
  } rows[] = {
      {0, -90, true, 90, 270, 10008, 6218},   // 10007.56 km, 6218.40 mi
      {45, 0.4, true, 0, 180, 5004, 3109},    // 359.6 degrees
      {45, 0.6, true, 359, 179, 5004, 3109},  // 359.4 degrees
      {0, 90, true, 270, 90, 10008, 6218},
      {-45, 0, true, 180, 0, 5004, 3109},   // 5003.78 km, 3109.20 mi
      {0, 0, false, 0, 0, 0, 0},            // the station itself
      {0, 180, false, 0, 0, 20015, 12437},  // its antipode
      {0, -180, false, 0, 0, 20015, 12437},
  };
  for (const auto& row : rows) {
    ChartFigures figures =
        chart_figures(0, 0, country_at(row.latitude, row.longitude_west));
    std::string where = ::testing::PrintToString(row.latitude) + " " +
                        ::testing::PrintToString(row.longitude_west);
    EXPECT_EQ(figures.has_heading, row.has_heading) << where;
    EXPECT_EQ(figures.short_path, row.short_path) << where;
    EXPECT_EQ(figures.long_path, row.long_path) << where;
    EXPECT_EQ(figures.kilometres, row.kilometres) << where;
    EXPECT_EQ(figures.miles, row.miles) << where;
  }
}

TEST(ChartSheet, SectorsThenNoHeadingThenUnreadPositions) {
  std::vector<ChartCountry> countries = {
      {"East", {"E1", "E2"}, true, 0, -90}, {"Here", {"H"}, true, 0, 0},
      {"Lost", {"L1"}, false, 0, 0},        {"West", {"W"}, true, 0, 90},
      {"Also East", {"AE"}, true, 0, -90},  {"Far Side", {"F"}, true, 0, 180},
      {"North", {"N"}, true, 10, 0.01},  // 359.9 degrees
      {"Caf\xe9", {"C\x01"}, true, 0, -91},
  };
  std::vector<std::string> lines = lines_of(chart_sheet(countries, 0, 0, ChartDate{2027, 3, 20}));
  ASSERT_EQ(lines[0],
            "Beam headings from 0.0000 N, 0.0000 E (grid locator JJ00aa)");
  std::size_t heads = 0;
  while (heads < lines.size() && !lines[heads].starts_with("SP   LP")) ++heads;
  ASSERT_LT(heads, lines.size());
  std::vector<std::string> body(lines.begin() + heads, lines.end());
  const std::vector<std::string> expected = {
      "SP   LP      km     mi  Prefixes                  Country",
      "",
      "--- 000 to 029 degrees ---",
      "000  180   1112    691  N                         North",
      "",
      "--- 090 to 119 degrees ---",
      "090  270  10008   6218  E1 E2                     East",
      "090  270  10008   6218  AE                        Also East",
      "090  270  10119   6288  C?                        Caf?",
      "",
      "--- 270 to 299 degrees ---",
      "270  090  10008   6218  W                         West",
      "",
      "--- No heading: at the station or its antipode ---",
      "---  ---      0      0  H                         Here",
      "---  ---  20015  12437  F                         Far Side",
      "",
      "--- Position in RORIRO.PRE could not be read ---",
      "(position not read)     L1                        Lost",
  };
  EXPECT_EQ(body, expected);
}

TEST(PrefixColumn, ShowsAsManyPrefixesAsFitAndCountsTheRest) {
  const struct {
    std::vector<std::string> prefixes;
    std::string column;
  } rows[] = {
      {{}, ""},
      {{"JA"}, "JA"},
      {{"JA", "JD1/m", "JA5"}, "JA JD1/m JA5"},
      {{"AAAAAAA", "BBBBBBB", "CCCCCC", "D"}, "AAAAAAA BBBBBBB CCCCCC D"},
      {{"AAAAAAA", "BBBBBBB", "CCCCCCC", "D"}, "AAAAAAA BBBBBBB +2"},
      {{"AAAAAAA", "BBBBBBB", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
       "AAAAAAA BBBBBBB C D E +7"},
      {{"1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1I"},
       "1A 1B 1C 1D 1E 1F 1G +2"},
  };
  for (const auto& row : rows) {
    std::string column = prefix_column(row.prefixes, kPrefixColumnWidth);
    EXPECT_EQ(column, row.column) << row.column;
    EXPECT_LE(column.size(), kPrefixColumnWidth) << row.column;
  }
}

}  // namespace
