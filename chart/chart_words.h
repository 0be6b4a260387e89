#ifndef RORIRO_CHART_CHART_WORDS_H_
#define RORIRO_CHART_CHART_WORDS_H_

// The words on the sheet (HEADINGS.TXT) and the map (HEADINGS.SVG), byte for
// byte. Patterns are filled in by format_message, each %s in turn.

namespace roriro {

extern const char kChartTitle[];       // pattern: latitude, longitude, locator
extern const char kChartSheetTitle[];  // pattern: chart title, date
extern const char kChartSector[];      // pattern: first and last degree
// The sheet's method (LF between lines), a pattern: the chart's date.
extern const char kChartMethod[];
// The column heads, a pattern: the blanks that put "Country" above the names.
extern const char kChartColumnHeads[];
// The sheet's fixed lines: the sections, the note after a section's heading
// on the page it runs onto, and what stands in the columns without figures.
extern const char kChartNoHeadingSection[];
extern const char kChartUnreadSection[];
extern const char kChartIndexSection[];
extern const char kChartContinued[];
extern const char kChartUnreadRow[];
extern const char kNoHeadingText[];
extern const char kNoSunEventText[];

extern const char kMapRangeRingLabel[];  // pattern: kilometres
extern const char kMapProjectionNote[];
extern const char kMapLandNote[];

}  // namespace roriro

#endif  // RORIRO_CHART_CHART_WORDS_H_
