#ifndef RORIRO_CHART_CHART_WORDS_H_
#define RORIRO_CHART_CHART_WORDS_H_

// The words on the sheet (HEADINGS.TXT) and the map (HEADINGS.SVG), byte for
// byte. Patterns are filled in by format_message, each %s in turn.

extern const char kChartTitle[];   // pattern: latitude, longitude, locator
extern const char kChartSector[];  // pattern: first and last degree
// The sheet's fixed lines: the method (LF between lines), the column heads,
// the sections and what stands in the columns without figures.
extern const char kChartMethod[];
extern const char kChartColumnHeads[];
extern const char kChartNoHeadingSection[];
extern const char kChartUnreadSection[];
extern const char kChartUnreadRow[];
extern const char kNoHeadingText[];

extern const char kMapRangeRingLabel[];  // pattern: kilometres
extern const char kMapProjectionNote[];
extern const char kMapLandNote[];

#endif  // RORIRO_CHART_CHART_WORDS_H_
