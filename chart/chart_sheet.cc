#include "chart/chart_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "chart/chart_words.h"
#include "chart/message_format.h"
#include "heading/great_circle.h"
#include "heading/grid_locator.h"
#include "heading/sun_times.h"

namespace roriro {

namespace {

constexpr double kKilometresPerMile = 1.609344;
constexpr int kSectorDegrees = 30;
constexpr std::size_t kLineWidth = 80;
// Both headings, both distances, sunrise, sunset and the blanks after each.
constexpr std::size_t kFiguresWidth = 38;
constexpr std::size_t kColumnGap = 2;
// The index: a prefix field, a blank and a heading, in columns this far
// apart.
constexpr std::size_t kIndexEntryWidth = kPrefixFieldWidth + 1 + 3;
constexpr std::size_t kIndexColumnPitch = kIndexEntryWidth + kColumnGap;
constexpr std::size_t kIndexColumns =
    (kLineWidth + kColumnGap) / kIndexColumnPitch;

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

// The lines of the sheet, counted into pages. Every page starts with the
// title and the column heads, so a page that comes loose still reads.
struct Pages {
  std::string text;
  std::vector<std::string> later_page_start;
  int lines_on_page = 0;
};

void add_line(Pages* pages, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  pages->text += line;
  pages->text += "\r\n";
  ++pages->lines_on_page;
}

int room_left(const Pages& pages) {
  return kSheetPageLines - pages.lines_on_page;
}

void start_page(Pages* pages) {
  pages->text += '\f';
  pages->lines_on_page = 0;
  for (const std::string& line : pages->later_page_start) {
    add_line(pages, line);
  }
}

// Starts a section with a blank line and its heading, on a new page unless
// a line under it fits on this one: a heading never ends a page.
void start_section(Pages* pages, const std::string& heading) {
  if (room_left(*pages) < 3) start_page(pages);
  add_line(pages, "");
  add_line(pages, heading);
}

void add_section(Pages* pages, const std::string& heading,
                 const std::vector<std::string>& rows) {
  start_section(pages, heading);
  for (const std::string& row : rows) {
    if (room_left(*pages) == 0) {
      start_page(pages);
      start_section(pages, heading + kChartContinued);
    }
    add_line(pages, row);
  }
}

// The index down the columns of each page, the last page's columns evened
// out, so that it reads like a dictionary's.
void add_index(Pages* pages, const std::vector<std::string>& entries) {
  std::string heading = kChartIndexSection;
  std::size_t next = 0;
  while (next < entries.size()) {
    start_section(pages, heading);
    std::size_t left = entries.size() - next;
    std::size_t rows = std::min<std::size_t>(
        room_left(*pages), (left + kIndexColumns - 1) / kIndexColumns);
    std::size_t taken = std::min(left, rows * kIndexColumns);
    for (std::size_t row = 0; row < rows; ++row) {
      std::string line;
      for (std::size_t entry = next + row; entry < next + taken;
           entry += rows) {
        line += left_aligned(entries[entry], kIndexColumnPitch);
      }
      add_line(pages, line);
    }
    next += taken;
    heading = std::string(kChartIndexSection) + kChartContinued;
  }
}

struct Row {
  const ChartCountry* country;
  ChartFigures figures;
};

std::string heading_text(const ChartFigures& figures) {
  return figures.has_heading ? whole_number(figures.short_path, 3)
                             : std::string(kNoHeadingText);
}

std::string time_text(const SunEvent& event) {
  if (!event.happens) return kNoSunEventText;
  // The nearest minute; a minute that rounds up to midnight is 00:00.
  long minute = rounded(event.minutes) % (24 * 60);
  return whole_number(minute / 60, 2) + ":" + whole_number(minute % 60, 2);
}

// How many of the prefixes the column of `width` shows: as many as fit
// with "+n" for the rest, and always the first.
std::size_t prefixes_shown(const std::vector<std::string>& prefixes,
                           std::size_t width) {
  std::size_t shown = prefixes.size();
  std::size_t length = 0;
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    length += (i > 0 ? 1 : 0) + prefixes[i].size();
  }
  while (shown > 1) {
    std::size_t rest = prefixes.size() - shown;
    std::size_t text_length =
        length +
        (rest > 0 ? 2 + whole_number(static_cast<long>(rest)).size() : 0);
    if (text_length <= width) break;
    --shown;
    length -= 1 + prefixes[shown].size();
  }
  return shown;
}

// What every row of one sheet shares.
struct SheetLayout {
  ChartDate date;
  std::size_t prefix_width;
};

std::string names(const ChartCountry& country, const SheetLayout& layout) {
  return left_aligned(
             printable(prefix_column(country.prefixes, layout.prefix_width)),
             layout.prefix_width + kColumnGap) +
         printable(country.name);
}

std::string figures_row(const Row& row, const SheetLayout& layout) {
  const ChartFigures& figures = row.figures;
  const ChartCountry& country = *row.country;
  SunTimes sun = sun_times(*country.position, layout.date.year,
                           layout.date.month, layout.date.day);
  std::string long_path = figures.has_heading
                              ? whole_number(figures.long_path, 3)
                              : std::string(kNoHeadingText);
  return heading_text(figures) + "  " + long_path + "  " +
         right_aligned(whole_number(figures.kilometres), 5) + "  " +
         right_aligned(whole_number(figures.miles), 5) + "  " +
         time_text(sun.sunrise) + "  " + time_text(sun.sunset) + "  " +
         names(country, layout);
}

std::string sector_line(int sector) {
  return format_message(
      kChartSector,
      {whole_number(sector * kSectorDegrees, 3),
       whole_number(sector * kSectorDegrees + kSectorDegrees - 1, 3)});
}

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The prefix column narrows, from its full width, as far as the longest
// name needs for the line to stay in 80 columns.
std::size_t prefix_width(const std::vector<ChartCountry>& countries) {
  std::size_t longest = 0;
  for (const ChartCountry& country : countries) {
    longest = std::max(longest, country.name.size());
  }
  longest = std::min(longest, kNameFieldWidth);
  return std::min(kPrefixColumnWidth,
                  kLineWidth - kFiguresWidth - kColumnGap - longest);
}

// The index entries of a row: each prefix it shows, beside the heading the
// row starts with.
void add_index_entries(const ChartCountry& country, const std::string& heading,
                       const SheetLayout& layout,
                       std::vector<std::string>* entries) {
  std::size_t shown = prefixes_shown(country.prefixes, layout.prefix_width);
  for (std::size_t i = 0; i < shown; ++i) {
    entries->push_back(
        left_aligned(printable(country.prefixes[i]), kPrefixFieldWidth) + " " +
        heading);
  }
}

}  // namespace

ChartFigures chart_figures(const Position& station, const Position& country) {
  GreatCircle path = great_circle(station, country);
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

std::string chart_title(const Position& station) {
  return format_message(kChartTitle,
                        {degrees_text(station.latitude, 'N', 'S'),
                         degrees_text(station.longitude_west, 'W', 'E'),
                         grid_locator_of(station)});
}

std::string prefix_column(const std::vector<std::string>& prefixes,
                          std::size_t width) {
  std::size_t shown = prefixes_shown(prefixes, width);
  std::string text;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += ' ';
    text += prefixes[i];
  }
  if (shown < prefixes.size()) {
    text += " +" + whole_number(static_cast<long>(prefixes.size() - shown));
  }
  return text;
}

std::string chart_sheet(const std::vector<ChartCountry>& countries,
                        const Position& station, const ChartDate& date) {
  SheetLayout layout{date, prefix_width(countries)};
  std::vector<Row> headed;
  std::vector<Row> unheaded;
  std::vector<const ChartCountry*> unread;
  for (const ChartCountry& country : countries) {
    if (!country.position) {
      unread.push_back(&country);
      continue;
    }
    Row row{&country, chart_figures(station, *country.position)};
    (row.figures.has_heading ? headed : unheaded).push_back(row);
  }
  std::stable_sort(headed.begin(), headed.end(),
                   [](const Row& one, const Row& other) {
                     return one.figures.short_path < other.figures.short_path;
                   });

  std::string title = format_message(
      kChartSheetTitle, {chart_title(station), chart_date_text(date)});
  std::string column_heads =
      format_message(kChartColumnHeads,
                     {std::string(layout.prefix_width + kColumnGap - 8, ' ')});
  Pages pages;
  pages.later_page_start = {title, "", column_heads};
  add_line(&pages, title);
  for (const std::string& line :
       text_lines(format_message(kChartMethod, {chart_date_text(date)}))) {
    add_line(&pages, line);
  }
  add_line(&pages, "");
  add_line(&pages, column_heads);

  std::vector<std::string> index;
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < headed.size(); ++i) {
    const Row& row = headed[i];
    rows.push_back(figures_row(row, layout));
    add_index_entries(*row.country, heading_text(row.figures), layout, &index);
    int sector = row.figures.short_path / kSectorDegrees;
    if (i + 1 == headed.size() ||
        headed[i + 1].figures.short_path / kSectorDegrees != sector) {
      add_section(&pages, sector_line(sector), rows);
      rows.clear();
    }
  }
  for (const Row& row : unheaded) {
    rows.push_back(figures_row(row, layout));
    add_index_entries(*row.country, kNoHeadingText, layout, &index);
  }
  if (!rows.empty()) add_section(&pages, kChartNoHeadingSection, rows);
  rows.clear();
  for (const ChartCountry* country : unread) {
    rows.push_back(left_aligned(kChartUnreadRow, kFiguresWidth) +
                   names(*country, layout));
    add_index_entries(*country, kNoHeadingText, layout, &index);
  }
  if (!rows.empty()) add_section(&pages, kChartUnreadSection, rows);

  // In byte order, which puts a prefix before its longer forms (the blanks
  // that pad it sort first) and digits before letters; the same pair once.
  std::sort(index.begin(), index.end());
  index.erase(std::unique(index.begin(), index.end()), index.end());
  if (!index.empty()) add_index(&pages, index);
  return pages.text;
}

}  // namespace roriro
