#ifndef RORIRO_CHART_LAND_OUTLINE_H_
#define RORIRO_CHART_LAND_OUTLINE_H_

#include <vector>

#include "chart/azimuthal_projection.h"
#include "chart/land_data.h"

namespace roriro {

// Land within this many degrees of the antipode is cut away: there every
// direction meets, and a coast would smear round the whole rim.
constexpr double kAntipodeMarginDegrees = 0.5;
// The land's edge on the map: the rim circle shrunk by that margin.
constexpr double kLandRimRadius = 1 - kAntipodeMarginDegrees / 180;
// No step of an outline is longer than this many map radii (about 0.9 mm
// on the printed map), so great circles stay curves.
constexpr double kLongestOutlineStep = 0.01;

using MapOutline = std::vector<MapPoint>;

// The rings as closed outlines on the station's map, each running round one
// piece of land: rings are cut where they come near the antipode and the
// pieces joined along the rim, and a ring round the antipode gets the rim
// as an outline of its own. Filled by the even-odd rule, the outlines cover
// the land and nothing else.
std::vector<MapOutline> land_outlines(const Position& station,
                                      const std::vector<GeoRing>& rings);

}  // namespace roriro

#endif  // RORIRO_CHART_LAND_OUTLINE_H_
