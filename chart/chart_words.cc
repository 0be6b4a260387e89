/*
 * Holds the fixed texts of the sheet and the map, so the layout code and the tests share them byte
 * for byte; each %s in a pattern is filled in turn.
 */
#include "chart/chart_words.h"

namespace roriro {

const char kChartTitle[] = "Beam headings from %s, %s (grid locator %s)";
const char kChartSheetTitle[] = "%s on %s";
const char kChartSector[] = "--- %s to %s degrees ---";
// Lines are separated by LF here, while the sheet ends its lines with CR LF. The single %s, the
// chart's date, falls in the fifth line.
const char kChartMethod[] =
    "Short path (SP) and long path (LP) headings in degrees from true north,\n"
    "short-path distances in km and in miles of 1.609344 km. These are the\n"
    "exact great-circle figures on a sphere of radius 6371.0088 km: they may\n"
    "differ by a degree or two from the headings in the country file, which\n"
    "keep the program's historic constants. Sunrise (SR) and sunset (SS) at\n"
    "each country's reference point are in UTC on %s, --:-- where the sun\n"
    "does not rise or does not set that day. An index by prefix follows.";
// The %s is a run of blanks that puts "Country" above the name column: 18 blanks at full prefix
// width, 8 when the column narrows to 14.
const char kChartColumnHeads[] =
    "SP   LP      km     mi  SR     SS     Prefixes%sCountry";
const char kChartNoHeadingSection[] =
    "--- No heading: at the station or its antipode ---";
const char kChartUnreadSection[] =
    "--- Position in RORIRO.PRE could not be read ---";
const char kChartIndexSection[] = "--- By prefix ---";
// Appended to a section heading repeated at the top of the page that section runs onto.
const char kChartContinued[] = " (continued)";
const char kChartUnreadRow[] = "(position not read)";
const char kNoHeadingText[] = "---";
const char kNoSunEventText[] = "--:--";

// The %s is the ring's distance in km.
const char kMapRangeRingLabel[] = "%s km";
const char kMapProjectionNote[] =
    "Azimuthal equidistant projection: true headings and great-circle "
    "distances from the centre.";
const char kMapLandNote[] =
    "Range rings every 5000 km. Land: Natural Earth (public domain).";

}  // namespace roriro
