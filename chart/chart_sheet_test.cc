/*
 * Checks the sheet's figures and layout two ways: against calculations made here, and against
 * exact expected text. A vector cross-product heading and a haversine distance stand in for the
 * program's own maths. Helpers split the sheet into pages at form feeds and into lines at CR LF,
 * then read rows back by fixed columns. The real-data test walks every page while carrying the
 * current section, sector and last heading, and collects each prefix shown with its heading. It
 * then compares the index, read column by column, with that collection. The smaller tests pin down
 * exact layouts: sector order, page breaks with continued headings, index paging, a narrowed
 * prefix column and prefix_column itself.
 */
#include "chart/chart_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "country_data/prefix_table.h"
#include "heading/sun_times.h"

namespace roriro {

namespace {

// Mean earth radius in km. Expected distances use it and must land within kHalfUnit of the sheet's
// rounded figures, so it has to be the same sphere the sheet uses.
constexpr double kRadius = 6371.0088;
const double kPi = 4 * std::atan(1.0);

struct Vector3 {
  double x, y, z;
};

// Right-handed cross product. Swapping a and b flips the sign, which would mirror every heading
// computed below.
Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Point on the unit sphere with east longitude positive, so callers negate their west-positive
// longitudes; for example 0 N, 90 E gives (0, 1, 0).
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
  // cross(from, to) is the pole of the great circle, and crossing it with from gives the tangent
  // at the station pointing toward the destination. From 0 N 0 E to 0 N 90 E: the pole is (0, 0,
  // 1), and (0, 0, 1) x (1, 0, 0) = (0, 1, 0), which is due east. When the points are the same or
  // antipodal the pole is zero and no direction exists.
  Vector3 along = cross(cross(from, to), from);
  double lambda = -longitude_west * kPi / 180;
  double phi = latitude * kPi / 180;
  // Local east and north unit tangents at the station, used to read the tangent's components.
  Vector3 east{-std::sin(lambda), std::cos(lambda), 0};
  Vector3 north{-std::sin(phi) * std::cos(lambda),
                -std::sin(phi) * std::sin(lambda), std::cos(phi)};
  // atan2 of the east part over the north part gives a clockwise bearing from north in (-180,
  // 180]; negatives are moved up into [0, 360).
  double heading = std::atan2(dot(along, east), dot(along, north)) * 180 / kPi;
  return heading < 0 ? heading + 360 : heading;
}

// Haversine great-circle distance on the same sphere. Dividing by 360 rather than 180 both
// converts degrees to radians and halves the longitude difference; its sign does not matter
// because it is squared.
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

// The pieces of a text between separators; one at its very end ends the
// last piece rather than starting an empty one.
std::vector<std::string> pieces(const std::string& text,
                                const std::string& separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Stopping once start reaches the end is what drops an empty piece after a trailing separator.
  // Back-to-back separators still give empty pieces, so "a\r\n\r\nb\r\n" yields "a", "", "b" and
  // blank lines survive.
  while (start < text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    pieces.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  return pieces;
}

std::vector<std::string> lines_of(const std::string& text) {
  return pieces(text, "\r\n");
}

// The sheet's pages, each as its lines, split at the form feeds.
std::vector<std::vector<std::string>> pages_of(const std::string& sheet) {
  // Each piece after a form feed becomes a new page, each page its list of lines.
  std::vector<std::vector<std::string>> pages;
  for (const std::string& page : pieces(sheet, "\f")) {
    pages.push_back(lines_of(page));
  }
  return pages;
}

// Every line is printable ASCII in 80 columns and ends in CR LF; a form
// feed comes only at the start of a line, and no page is longer than 60
// lines.
void expect_printable_text(const std::string& sheet, const std::string& where) {
  // Asserted rather than expected, so that the substr below never reads before the start of a text
  // shorter than two characters.
  ASSERT_GE(sheet.size(), 2u) << where;
  EXPECT_EQ(sheet.substr(sheet.size() - 2), "\r\n") << where;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    char c = sheet[i];
    // Each LF must follow a CR and each CR must precede an LF, so a bare line end anywhere fails.
    if (c == '\n') {
      EXPECT_TRUE(i > 0 && sheet[i - 1] == '\r') << where << " at " << i;
    } else if (c == '\r') {
      EXPECT_TRUE(i + 1 < sheet.size() && sheet[i + 1] == '\n')
          << where << " at " << i;
    } else if (c == '\f') {
      // A form feed has to come straight after a line end, so it starts a page instead of sitting
      // inside a line.
      EXPECT_TRUE(i > 0 && sheet[i - 1] == '\n') << where << " at " << i;
    } else {
      // Anything else must be a space through a tilde: tabs, other control bytes and bytes above
      // 126 all fail.
      EXPECT_TRUE(c >= ' ' && c <= '~') << where << " at " << i;
    }
  }
  for (const auto& page : pages_of(sheet)) {
    EXPECT_LE(page.size(), 60u) << where << ": " << page[0];
    for (const std::string& line : page) {
      EXPECT_LE(line.size(), 80u) << where << ": " << line;
    }
  }
}

// A row with a heading: it starts with its three digits.
bool is_headed_row(const std::string& line) {
  // Rows without a heading start with "---" and the unread row with "(", so neither counts as
  // headed.
  return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

std::string first_word(const std::string& text) {
  // When there is no space, find returns npos and substr takes the whole text.
  return text.substr(0, text.find(' '));
}

// "hh:mm" of the nearest minute, or "--:--".
std::string clock_text(const SunEvent& event) {
  if (!event.happens) return "--:--";
  // The minutes are rounded to the nearest minute and then wrapped at 1440, so 1439.6 becomes 1440
  // and prints as "00:00".
  int minute = static_cast<int>(std::lround(event.minutes)) % 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

// Index entries are 11 characters (a prefix padded to 8, then a 3-character heading) followed by
// two blanks. Six entries therefore fit in 80 columns: 5 * 13 + 11 = 76.
constexpr std::size_t kIndexPitch = 13;
constexpr std::size_t kIndexEntry = 11;

// The sheet of the real location file from three stations, read back as an
// operator reads it: each row's figures are checked against a calculation
// of their own, each page against the layout, the index against the rows.
TEST(ChartSheet, EveryRowPageAndIndexEntryOfTheRealDataChecksOut) {
  // Loads the real prefix file from the test data directory; the test stops if it cannot be
  // loaded.
  PrefixTable table;
  FileError error;
  ASSERT_EQ(load_prefix_table(RORIRO_TESTDATA "/RORIRO.PRE", &table, &error),
            LoadResult::kLoaded);
  std::vector<ChartCountry> countries = chart_countries(table);
  // By name and first prefix, which the sheet shows whole.
  std::map<std::string, const ChartCountry*> by_key;
  // Every real country must have a position and at least one prefix, and the name plus first
  // prefix must be unique, so each sheet row maps back to exactly one country.
  for (const ChartCountry& country : countries) {
    ASSERT_TRUE(country.position) << country.name;
    ASSERT_FALSE(country.prefixes.empty()) << country.name;
    by_key[country.name + "|" + country.prefixes.front()] = &country;
  }
  ASSERT_EQ(by_key.size(), countries.size());

  // The date is fixed because the sunrise and sunset columns depend on it.
  const ChartDate date{2027, 10, 30};
  const struct {
    const char* where;
    double latitude, longitude_west;
  } stations[] = {
      {"W1AW", 41.7148f, 72.7273f},
      {"Tokyo", 35.6895f, -139.6917f},
      {"Wellington", -41.2865f, -174.7762f},
  };
  for (const auto& station : stations) {
    // Station longitudes here are west-positive, so the Tokyo and Wellington entries are negative.
    std::string sheet = chart_sheet(
        countries, {station.latitude, station.longitude_west}, date);
    expect_printable_text(sheet, station.where);
    std::vector<std::vector<std::string>> pages = pages_of(sheet);
    const std::string heads = pages[0][9];
    ASSERT_TRUE(heads.starts_with("SP   LP      km     mi  SR     SS     "))
        << heads;
    // Where "Prefixes" and "Country" fall depends on the longest name, so rows are sliced at these
    // offsets rather than at fixed ones.
    const std::size_t prefixes_at = heads.find("Prefixes");
    const std::size_t country_at = heads.find("Country");
    std::map<std::string, int> seen;
    // The set orders entries by prefix text, then by heading text, which is the order the expected
    // index must follow.
    std::set<std::pair<std::string, std::string>> shown;  // prefix, heading
    std::vector<std::string> index;
    // Starts at -1 so the first row passes. It is carried across pages because the sort runs over
    // the whole sheet.
    int last_heading = -1;
    int sector_start = -1;
    std::string section;
    for (std::size_t page = 0; page < pages.size(); ++page) {
      const std::vector<std::string>& lines = pages[page];
      SCOPED_TRACE(std::string(station.where) + " page " +
                   std::to_string(page + 1));
      const std::size_t heads_line = page == 0 ? 9 : 2;
      // Each page needs at least its heads, a blank and one further line.
      ASSERT_GT(lines.size(), heads_line + 2);
      EXPECT_EQ(lines[0],
                chart_title({station.latitude, station.longitude_west}) +
                    " on 2027-10-30");
      EXPECT_EQ(lines[heads_line], heads);
      std::vector<std::string> index_lines;
      for (std::size_t i = heads_line + 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Section headings start with "--- ". A continued one must be the first line after the
        // heads and blank, and must repeat the section it goes on with.
        if (line.starts_with("--- ")) {
          if (line.ends_with(" (continued)")) {
            // Only at the top of a page, going on with the section before.
            EXPECT_EQ(i, heads_line + 2) << line;
            EXPECT_EQ(line, section + " (continued)");
          } else {
            section = line;
          }
          if (line.find(" degrees ---") != std::string::npos) {
            // The sector's end is its start plus 29, padded to three digits by adding 1000 and
            // dropping the first digit: 90 gives 1119, which gives "119".
            sector_start = std::stoi(line.substr(4, 3));
            EXPECT_TRUE(line.starts_with(
                "--- " + line.substr(4, 3) + " to " +
                std::to_string(sector_start + 29 + 1000).substr(1) +
                " degrees ---"))
                << line;
          }
          // A heading has a row under it on its page.
          EXPECT_LT(i + 1, lines.size()) << line;
          // Every section heading has a blank line above it.
          EXPECT_EQ(lines[i - 1], "") << line;
          continue;
        }
        // Once the index section has begun, every non-empty line is an index row, collected per
        // page.
        if (section.starts_with("--- By prefix ---") && !line.empty()) {
          index_lines.push_back(line);
          continue;
        }
        // Blanks and rows without a heading are skipped here, so only headed rows are checked
        // against the figures.
        if (!is_headed_row(line)) continue;
        // The name runs from the Country column to the end of the line, and the first prefix is
        // always shown whole, so the key can be rebuilt from the row.
        std::string key = line.substr(country_at) + "|" +
                          first_word(line.substr(prefixes_at));
        SCOPED_TRACE(line);
        ASSERT_EQ(by_key.count(key), 1u);
        ++seen[key];
        const ChartCountry& country = *by_key[key];
        // Fixed row columns: short path 0-2, long path 5-7, km 8-14, miles 15-21, sunrise 24-28,
        // sunset 31-35, prefixes from 38.
        int heading = std::stoi(line.substr(0, 3));
        int long_path = std::stoi(line.substr(5, 3));
        long km = std::stol(line.substr(8, 7));
        long miles = std::stol(line.substr(15, 7));

        double expected_heading = vector_heading(
            station.latitude, station.longitude_west,
            country.position->latitude, country.position->longitude_west);
        double off = std::fabs(heading - expected_heading);
        // Takes the smaller way round the circle, so a printed 000 against an expected 359.8
        // counts as 0.2 off, not 359.8.
        EXPECT_LE(std::min(off, 360 - off), kHalfUnit);
        // The long path is the opposite direction: for example 270 gives (270 + 180) % 360 = 90.
        EXPECT_EQ(long_path, (heading + 180) % 360);
        double expected_km = haversine_km(
            station.latitude, station.longitude_west,
            country.position->latitude, country.position->longitude_west);
        EXPECT_LE(std::fabs(km - expected_km), kHalfUnit);
        // Miles are derived from the unrounded expected km divided by 1.609344, not from the
        // sheet's rounded km.
        EXPECT_LE(std::fabs(miles - expected_km / 1.609344), kHalfUnit);
        EXPECT_GE(heading, last_heading);
        // A row's sector is its heading rounded down to a multiple of 30; for example 095 belongs
        // to the sector starting at 90.
        EXPECT_EQ(heading / 30 * 30, sector_start);
        last_heading = heading;
        // The sun at the country's point, not the station's.
        SunTimes sun =
            sun_times(*country.position, date.year, date.month, date.day);
        EXPECT_EQ(line.substr(24, 5), clock_text(sun.sunrise));
        EXPECT_EQ(line.substr(31, 5), clock_text(sun.sunset));
        // Each prefix word shown in the row's column is recorded with the row's heading text; "+n"
        // counts name no prefix and are left out.
        std::string column = line.substr(prefixes_at, country_at - prefixes_at);
        for (const std::string& word : pieces(column, " ")) {
          if (!word.empty() && !word.starts_with('+')) {
            shown.insert({word, line.substr(0, 3)});
          }
        }
      }
      // Down each column, then the next column.
      for (std::size_t column = 0; column * kIndexPitch < 80; ++column) {
        for (const std::string& line : index_lines) {
          if (line.size() > column * kIndexPitch) {
            index.push_back(line.substr(column * kIndexPitch, kIndexEntry));
          }
        }
      }
    }
    // Every country must appear, each exactly once.
    EXPECT_EQ(seen.size(), countries.size()) << station.where;
    for (const auto& [key, count] : seen) {
      EXPECT_EQ(count, 1) << station.where << " " << key;
    }
    std::vector<std::string> expected_index;
    // The expected index is every shown prefix padded to 8 characters, followed by its heading
    // text, in the set's sorted order.
    for (const auto& [prefix, heading] : shown) {
      expected_index.push_back(prefix + std::string(8 - prefix.size(), ' ') +
                               heading);
    }
    EXPECT_EQ(index, expected_index) << station.where;
    // From each station the real data runs to more than five pages.
    EXPECT_GT(pages.size(), 5u) << station.where;
  }
}

// The station is 0 N 0 W. 0.4 W at 45 N gives 359.6 degrees, which must print as 0, not 360, with
// a long path of 180; 0.6 W gives 359.4, so 359 and 179. The station itself and its antipode get
// no heading, but the antipode still carries its full distance.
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
        chart_figures({0, 0}, {row.latitude, row.longitude_west});
    std::string where = ::testing::PrintToString(row.latitude) + " " +
                        ::testing::PrintToString(row.longitude_west);
    EXPECT_EQ(figures.has_heading, row.has_heading) << where;
    EXPECT_EQ(figures.short_path, row.short_path) << where;
    EXPECT_EQ(figures.long_path, row.long_path) << where;
    EXPECT_EQ(figures.kilometres, row.kilometres) << where;
    EXPECT_EQ(figures.miles, row.miles) << where;
  }
}

TEST(ChartSheet, SectorsThenNoHeadingThenUnreadPositionsThenTheIndex) {
  std::vector<ChartCountry> countries = {
      {"East", {"E1", "E2"}, Position{0, -90}},
      {"Here", {"H"}, Position{0, 0}},
      {"Lost", {"L1"}, std::nullopt},
      {"West", {"W"}, Position{0, 90}},
      {"Also East", {"AE"}, Position{0, -90}},
      {"Far Side", {"F"}, Position{0, 180}},
      {"North", {"N"}, Position{10, 0.01}},  // 359.9 degrees
      {"Caf\xe9", {"C\x01"}, Position{0, -91}},
  };
  std::string sheet = chart_sheet(countries, {0, 0}, ChartDate{2027, 3, 20});
  // This few rows fit on a single page, so there is no form feed.
  EXPECT_EQ(sheet.find('\f'), std::string::npos);
  std::vector<std::string> lines = lines_of(sheet);
  ASSERT_EQ(lines[0],
            "Beam headings from 0.0000 N, 0.0000 E (grid locator JJ00aa) on "
            "2027-03-20");
  EXPECT_EQ(lines[6],
            "each country's reference point are in UTC on 2027-03-20, --:-- "
            "where the sun");
  std::size_t heads = 0;
  while (heads < lines.size() && !lines[heads].starts_with("SP   LP")) ++heads;
  ASSERT_LT(heads, lines.size());
  std::vector<std::string> body(lines.begin() + heads, lines.end());
  // On the equinox the sun is up twelve hours and seven minutes on the
  // equator, its noon seven minutes late by the equation of time.
  const std::vector<std::string> expected = {
      "SP   LP      km     mi  SR     SS     Prefixes                  "
      "Country",
      "",
      "--- 000 to 029 degrees ---",
      "000  180   1112    691  06:04  18:11  N                         North",
      "",
      "--- 090 to 119 degrees ---",
      "090  270  10008   6218  00:04  12:11  E1 E2                     East",
      "090  270  10008   6218  00:04  12:11  AE                        Also "
      "East",
      "090  270  10119   6288  00:00  12:07  C?                        Caf?",
      "",
      "--- 270 to 299 degrees ---",
      "270  090  10008   6218  12:04  00:11  W                         West",
      "",
      "--- No heading: at the station or its antipode ---",
      "---  ---      0      0  06:04  18:11  H                         Here",
      "---  ---  20015  12437  18:04  06:11  F                         Far "
      "Side",
      "",
      "--- Position in RORIRO.PRE could not be read ---",
      "(position not read)                   L1                        Lost",
      "",
      "--- By prefix ---",
      "AE      090  E1      090  F       ---  L1      ---  W       270",
      "C?      090  E2      090  H       ---  N       000",
  };
  EXPECT_EQ(body, expected);
}

// Countries on the equator at 90 E, each 0.001 degree further east, so all head 090 in one sector
// and sort in input order. Numbers are two digits: i = 7 gives "107", then "07".
std::vector<ChartCountry> countries_heading_east(int count) {
  std::vector<ChartCountry> countries;
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(100 + i).substr(1);
    countries.push_back(
        {"Country " + number, {"A" + number}, Position{0, -90 - i * 0.001}});
  }
  return countries;
}

// The first prefix countries_heading_east gives row i; for example 45 gives "A45".
std::string row_east(int i) {
  std::string number = std::to_string(100 + i).substr(1);
  return "A" + number;
}

const std::string kTitle =
    "Beam headings from 0.0000 N, 0.0000 E (grid locator JJ00aa) on "
    "2027-03-20";
// At full width the 24-character prefix column plus two blanks leaves 18 blanks after "Prefixes".
const std::string kHeads =
    "SP   LP      km     mi  SR     SS     Prefixes                  Country";

// The prefix column of each row, for comparing whole pages quickly.
std::vector<std::string> prefix_columns(const std::vector<std::string>& lines) {
  // Reduces each headed row to its first prefix at column 38 and leaves every other line whole, so
  // page layouts compare briefly.
  std::vector<std::string> columns;
  for (const std::string& line : lines) {
    columns.push_back(is_headed_row(line) ? first_word(line.substr(38)) : line);
  }
  return columns;
}

TEST(ChartSheet, ASectorRunningOntoANewPageRepeatsItsHeading) {
  // Page 1 has 10 lines above the first sector and so room for 48 rows
  // under its heading; a sector starts only where a row fits under it:
  // after 47 or 46 rows it goes to the next page, after 45 it starts here.
  const struct {
    int east, west;
    std::vector<std::string> end_of_first_page, start_of_second_page;
  } rows[] = {
      {47,
       3,
       {row_east(45), row_east(46)},
       {kTitle, "", kHeads, "", "--- 270 to 299 degrees ---", "W0", "W1",
        "W2"}},
      {46,
       3,
       {row_east(44), row_east(45)},
       {kTitle, "", kHeads, "", "--- 270 to 299 degrees ---", "W0", "W1",
        "W2"}},
      {45,
       3,
       {row_east(43), row_east(44), "", "--- 270 to 299 degrees ---", "W0"},
       {kTitle, "", kHeads, "", "--- 270 to 299 degrees --- (continued)", "W1",
        "W2"}},
      {50,
       1,
       {row_east(46), row_east(47)},
       {kTitle, "", kHeads, "", "--- 090 to 119 degrees --- (continued)",
        row_east(48), row_east(49), "", "--- 270 to 299 degrees ---", "W0"}},
  };
  // Each west country lies at 90 W, heading 270, so the second sector holds W0, W1, and so on in
  // order.
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.east) + " east");
    std::vector<ChartCountry> countries = countries_heading_east(row.east);
    for (int i = 0; i < row.west; ++i) {
      countries.push_back({"West", {"W" + std::to_string(i)}, Position{0, 90}});
    }
    std::vector<std::vector<std::string>> pages =
        pages_of(chart_sheet(countries, {0, 0}, ChartDate{2027, 3, 20}));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][0], kTitle);
    EXPECT_EQ(pages[0][9], kHeads);
    EXPECT_EQ(pages[0][11], "--- 090 to 119 degrees ---");
    std::vector<std::string> first = prefix_columns(pages[0]);
    std::vector<std::string> second = prefix_columns(pages[1]);
    ASSERT_GE(first.size(), row.end_of_first_page.size());
    EXPECT_EQ(std::vector<std::string>(
                  first.end() - row.end_of_first_page.size(), first.end()),
              row.end_of_first_page);
    // Page 1 can end up to two lines short of 60 when a sector heading and its blank line move to
    // the next page.
    EXPECT_LE(first.size(), 60u);
    EXPECT_GE(first.size(), 58u);
    ASSERT_GE(second.size(), row.start_of_second_page.size());
    EXPECT_EQ(
        std::vector<std::string>(
            second.begin(), second.begin() + row.start_of_second_page.size()),
        row.start_of_second_page);
  }
}

TEST(ChartSheet, TheIndexRunsDownEachPagesColumnsAndOntoTheNext) {
  // 70 countries with three prefixes each fill page 1 and 22 lines of
  // page 2; the index's 210 entries take 31 rows of six there and the rest
  // in four rows on page 3.
  std::vector<ChartCountry> countries = countries_heading_east(70);
  for (int i = 0; i < 70; ++i) {
    std::string number = std::to_string(100 + i).substr(1);
    countries[i].prefixes = {"A" + number, "B" + number, "C" + number};
  }
  std::vector<std::vector<std::string>> pages =
      pages_of(chart_sheet(countries, {0, 0}, ChartDate{2027, 3, 20}));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 60u);
  ASSERT_EQ(pages[1].size(), 60u);
  EXPECT_EQ(pages[1][27], "");
  EXPECT_EQ(pages[1][28], "--- By prefix ---");
  EXPECT_EQ(pages[1][29],
            "A00     090  A31     090  A62     090  B23     090  B54     090  "
            "C15     090");
  EXPECT_EQ(pages[1][59],
            "A30     090  A61     090  B22     090  B53     090  C14     090  "
            "C45     090");
  // The 24 entries left over form columns of four on their own page, so C46 to C49 run down the
  // first column.
  const std::vector<std::string> third = {
      kTitle,
      "",
      kHeads,
      "",
      "--- By prefix --- (continued)",
      "C46     090  C50     090  C54     090  C58     090  C62     090  "
      "C66     090",
      "C47     090  C51     090  C55     090  C59     090  C63     090  "
      "C67     090",
      "C48     090  C52     090  C56     090  C60     090  C64     090  "
      "C68     090",
      "C49     090  C53     090  C57     090  C61     090  C65     090  "
      "C69     090",
  };
  EXPECT_EQ(pages[2], third);
}

TEST(ChartSheet, ALongNameNarrowsThePrefixColumnToKeep80Columns) {
  const std::string longest(kNameFieldWidth, 'N');
  std::vector<ChartCountry> countries = {
      {longest, {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE"}, Position{0, -90}},
      {"Lost", {"L1"}, std::nullopt},
  };
  std::vector<std::string> lines =
      lines_of(chart_sheet(countries, {0, 0}, ChartDate{2027, 3, 20}));
  ASSERT_GE(lines.size(), 13u);
  // The prefix column narrows from 24 to 14 so that 38 + 14 + 2 + the name's length comes to
  // exactly 80.
  EXPECT_EQ(lines[9],
            "SP   LP      km     mi  SR     SS     Prefixes        Country");
  // At width 14, "AAAA BBBB CCCC" would fit alone, but it would leave no room for a count; "AAAA
  // BBBB +3" is 12 characters and is padded to 14.
  EXPECT_EQ(lines[12],
            "090  270  10008   6218  00:04  12:11  AAAA BBBB +3  "
            "  " +
                longest);
  EXPECT_EQ(lines[12].size(), 80u);
  // The unread row uses the same narrowed column, so its name lines up under "Country".
  EXPECT_EQ(lines[15],
            "(position not read)                   L1              "
            "Lost");
  // Only the prefixes shown are in the index.
  EXPECT_EQ(lines[18], "AAAA    090  BBBB    090  L1      ---");
}

// "AAAAAAA BBBBBBB CCCCCCC D" would be 25 characters. Keeping CCCCCCC with "+1" would be 26, so
// the column drops back to two prefixes and "+2". In "1A 1B 1C 1D 1E 1F 1G +2", seven prefixes
// plus the count make 23 characters; adding 1H would make 26. At width 14, "AAAAAAA +2" shows that
// the first prefix always stays.
TEST(PrefixColumn, ShowsAsManyPrefixesAsFitAndCountsTheRest) {
  const struct {
    std::vector<std::string> prefixes;
    std::size_t width;
    std::string column;
  } rows[] = {
      {{}, 24, ""},
      {{"JA"}, 24, "JA"},
      {{"JA", "JD1/m", "JA5"}, 24, "JA JD1/m JA5"},
      {{"AAAAAAA", "BBBBBBB", "CCCCCC", "D"}, 24, "AAAAAAA BBBBBBB CCCCCC D"},
      {{"AAAAAAA", "BBBBBBB", "CCCCCCC", "D"}, 24, "AAAAAAA BBBBBBB +2"},
      {{"AAAAAAA", "BBBBBBB", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
       24,
       "AAAAAAA BBBBBBB C D E +7"},
      {{"1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1I"},
       24,
       "1A 1B 1C 1D 1E 1F 1G +2"},
      {{"VK9X", "AX9X", "VI9X"}, 14, "VK9X AX9X VI9X"},
      {{"VK9X", "AX9X", "VI9X", "VJ9X"}, 14, "VK9X AX9X +2"},
      {{"AAAAAAA", "BBBBBBB", "C"}, 14, "AAAAAAA +2"},
  };
  for (const auto& row : rows) {
    std::string column = prefix_column(row.prefixes, row.width);
    EXPECT_EQ(column, row.column) << row.column;
    EXPECT_LE(column.size(), row.width) << row.column;
  }
}

}  // namespace

}  // namespace roriro
