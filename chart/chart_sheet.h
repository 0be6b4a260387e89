#ifndef RORIRO_CHART_CHART_SHEET_H_
#define RORIRO_CHART_CHART_SHEET_H_

#include <string>
#include <vector>

#include "chart/chart_countries.h"
#include "chart/chart_date.h"
#include "heading/position.h"

namespace roriro {

// A country's figures as the sheet prints them, each rounded half to even
// to a whole unit. A destination on the station or its antipode has no
// heading.
struct ChartFigures {
  bool has_heading = false;
  int short_path = 0;  // degrees, 0 to 359
  int long_path = 0;   // degrees, 0 to 359
  long kilometres = 0;
  long miles = 0;
};

// Figures from the station to a country's position.
ChartFigures chart_figures(const Position& station, const Position& country);

// "Beam headings from 49.0000 N, 123.0000 W (grid locator CN89ka)": the
// first line of the sheet and the title of the map.
std::string chart_title(const Position& station);

// The prefixes as one column entry of at most `width` characters: as many
// as fit, then "+n" for the n left out; the first always shows. The sheet's
// column is kPrefixColumnWidth wide, less what its longest name needs.
constexpr std::size_t kPrefixColumnWidth = 24;
std::string prefix_column(const std::vector<std::string>& prefixes,
                          std::size_t width);

// The whole HEADINGS.TXT for the chart's date: plain ASCII, CR LF line
// ends, at most 80 columns, pages of at most kSheetPageLines lines with a
// form feed before each page after the first. The countries are sorted by
// short-path heading (ties in their own order) in 30-degree sectors; those
// without a heading follow, then those whose position could not be read,
// then an index of the prefixes shown.
constexpr int kSheetPageLines = 60;
std::string chart_sheet(const std::vector<ChartCountry>& countries,
                        const Position& station, const ChartDate& date);

}  // namespace roriro

#endif  // RORIRO_CHART_CHART_SHEET_H_
