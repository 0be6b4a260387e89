#include "chart/chart_words.h"

const char kChartTitle[] = "Beam headings from %s, %s (grid locator %s)";
const char kChartSector[] = "--- %s to %s degrees ---";
const char kChartMethod[] =
    "Short path (SP) and long path (LP) headings in degrees from true north,\n"
    "short-path distances in km and in miles of 1.609344 km. These are the\n"
    "exact great-circle figures on a sphere of radius 6371.0088 km: they may\n"
    "differ by a degree or two from the headings in the country file, which\n"
    "keep the program's historic constants.";
const char kChartColumnHeads[] =
    "SP   LP      km     mi  Prefixes                  Country";
const char kChartNoHeadingSection[] =
    "--- No heading: at the station or its antipode ---";
const char kChartUnreadSection[] =
    "--- Position in RORIRO.PRE could not be read ---";
const char kChartUnreadRow[] = "(position not read)";
const char kNoHeadingText[] = "---";

const char kMapRangeRingLabel[] = "%s km";
const char kMapProjectionNote[] =
    "Azimuthal equidistant projection: true headings and great-circle "
    "distances from the centre.";
const char kMapLandNote[] =
    "Range rings every 5000 km. Land: Natural Earth (public domain).";
