#include "chart/chart_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "chart/chart_words.h"
#include "chart/message_format.h"
#include "heading/great_circle.h"
#include "heading/grid_locator.h"

namespace {

constexpr double kKilometresPerMile = 1.609344;
constexpr int kSectorDegrees = 30;
// Both headings, both distances and the blanks between them.
constexpr std::size_t kFiguresWidth = 24;

// Nearest whole number, ties to even: the rounding mode every program
// starts in.
long rounded(double value) { return static_cast<long>(std::nearbyint(value)); }

// Number texts come from to_chars, never from printf, whose "%f" MinGW
// hands to the Windows C runtime: the sheet must have the same bytes there.
std::string whole_number(long value, std::size_t zero_padded_width = 0) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::string text(digits, end);
  if (text.size() < zero_padded_width) {
    text.insert(0, zero_padded_width - text.size(), '0');
  }
  return text;
}

std::string degrees_text(double value, char positive, char negative) {
  char digits[64];
  char* end = std::to_chars(digits, digits + sizeof digits, std::fabs(value),
                            std::chars_format::fixed, 4)
                  .ptr;
  std::string text(digits, end);
  text += ' ';
  text += value > 0 || (value == 0 && positive == 'N') ? positive : negative;
  return text;
}

std::string right_aligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text
                             : text;
}

std::string left_aligned(const std::string& text, std::size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ')
                             : text;
}

// A printer shows only plain ASCII the same everywhere.
std::string printable(std::string text) {
  for (char& c : text) {
    if (c < ' ' || c > '~') c = '?';
  }
  return text;
}

void add_line(std::string* sheet, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  *sheet += line;
  *sheet += "\r\n";
}

// Prefixes and name, the last two columns of every row.
std::string names(const ChartCountry& country) {
  return left_aligned(printable(prefix_column(country.prefixes)),
                      kPrefixColumnWidth) +
         "  " + printable(country.name);
}

std::string figures_row(const ChartFigures& figures,
                        const ChartCountry& country) {
  std::string heading = figures.has_heading
                            ? whole_number(figures.short_path, 3)
                            : std::string(kNoHeadingText);
  std::string long_path = figures.has_heading
                              ? whole_number(figures.long_path, 3)
                              : std::string(kNoHeadingText);
  return heading + "  " + long_path + "  " +
         right_aligned(whole_number(figures.kilometres), 5) + "  " +
         right_aligned(whole_number(figures.miles), 5) + "  " + names(country);
}

std::string sector_line(int sector) {
  return format_message(
      kChartSector,
      {whole_number(sector * kSectorDegrees, 3),
       whole_number(sector * kSectorDegrees + kSectorDegrees - 1, 3)});
}

void add_text_lines(std::string* sheet, std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    add_line(sheet, std::string(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

struct Row {
  const ChartCountry* country;
  ChartFigures figures;
};

}  // namespace

ChartFigures chart_figures(double latitude, double longitude_west,
                           const ChartCountry& country) {
  GreatCircle path = great_circle(latitude, longitude_west, country.latitude,
                                  country.longitude_west);
  ChartFigures figures;
  figures.has_heading = path.has_heading;
  if (path.has_heading) {
    // 359.6 rounds to 360, which is north again.
    figures.short_path = static_cast<int>(rounded(path.heading) % 360);
    figures.long_path = (figures.short_path + 180) % 360;
  }
  figures.kilometres = rounded(path.distance_km);
  figures.miles = rounded(path.distance_km / kKilometresPerMile);
  return figures;
}

std::string chart_title(double latitude, double longitude_west) {
  return format_message(
      kChartTitle,
      {degrees_text(latitude, 'N', 'S'), degrees_text(longitude_west, 'W', 'E'),
       grid_locator_of(latitude, -longitude_west)});
}

std::string prefix_column(const std::vector<std::string>& prefixes) {
  for (std::size_t shown = prefixes.size(); shown > 0; --shown) {
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
      if (i > 0) text += ' ';
      text += prefixes[i];
    }
    if (shown < prefixes.size()) {
      text += " +" + whole_number(static_cast<long>(prefixes.size() - shown));
    }
    if (text.size() <= kPrefixColumnWidth || shown == 1) return text;
  }
  return std::string();
}

std::string chart_sheet(const std::vector<ChartCountry>& countries,
                        double latitude, double longitude_west) {
  std::vector<Row> headed;
  std::vector<Row> unheaded;
  std::vector<const ChartCountry*> unread;
  for (const ChartCountry& country : countries) {
    if (!country.position_read) {
      unread.push_back(&country);
      continue;
    }
    Row row{&country, chart_figures(latitude, longitude_west, country)};
    (row.figures.has_heading ? headed : unheaded).push_back(row);
  }
  std::stable_sort(headed.begin(), headed.end(),
                   [](const Row& one, const Row& other) {
                     return one.figures.short_path < other.figures.short_path;
                   });

  std::string sheet;
  add_line(&sheet, chart_title(latitude, longitude_west));
  add_text_lines(&sheet, kChartMethod);
  add_line(&sheet, "");
  add_line(&sheet, kChartColumnHeads);
  int sector = -1;
  for (const Row& row : headed) {
    if (row.figures.short_path / kSectorDegrees != sector) {
      sector = row.figures.short_path / kSectorDegrees;
      add_line(&sheet, "");
      add_line(&sheet, sector_line(sector));
    }
    add_line(&sheet, figures_row(row.figures, *row.country));
  }
  if (!unheaded.empty()) {
    add_line(&sheet, "");
    add_line(&sheet, kChartNoHeadingSection);
    for (const Row& row : unheaded) {
      add_line(&sheet, figures_row(row.figures, *row.country));
    }
  }
  if (!unread.empty()) {
    add_line(&sheet, "");
    add_line(&sheet, kChartUnreadSection);
    for (const ChartCountry* country : unread) {
      add_line(&sheet,
               left_aligned(kChartUnreadRow, kFiguresWidth) + names(*country));
    }
  }
  return sheet;
}
