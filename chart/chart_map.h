#ifndef RORIRO_CHART_CHART_MAP_H_
#define RORIRO_CHART_CHART_MAP_H_

#include <string>
#include <vector>

#include "heading/position.h"

namespace roriro {

// A country on the map: a dot at its reference point, labelled with its main
// prefix.
struct MapPlace {
  std::string label;  // e.g. "JA"
  Position position;
};

// The station the map is centred on, the title line that names it, and
// what the location file was made from, when --make-pre made it.
struct MapStation {
  Position position;
  std::string title;  // e.g. "Beam headings from 49.0000 N 123.0000 W (CN89ka)"
  std::string made_from;  // e.g. "cty.dat version 20230502", or empty
};

// The whole HEADINGS.SVG document, a page of 204 by 270 mm that A4 and US
// Letter both print whole: an azimuthal equidistant map centred on the
// station, out to its antipode on the rim, with the land, heading ticks,
// range rings in km and miles and a labelled dot per place; below it
// enlarged insets of the regions too crowded for their labels. date_text
// ("YYYY-MM-DD") goes into the title. The same bytes on every platform.
std::string draw_chart_map(const MapStation& station,
                           const std::vector<MapPlace>& places,
                           const std::string& date_text);

}  // namespace roriro

#endif  // RORIRO_CHART_CHART_MAP_H_
