#ifndef RORIRO_CHART_AZIMUTHAL_PROJECTION_H_
#define RORIRO_CHART_AZIMUTHAL_PROJECTION_H_

#include "heading/position.h"

namespace roriro {

// A point of the map in map radii from its centre: x to the right, y down
// (as SVG has it), so the rim is the circle of radius 1.
struct MapPoint {
  double x = 0;
  double y = 0;
};

// The azimuthal equidistant projection centred on the station: a point at
// great-circle arc c and heading t lies at radius c / pi, at angle t
// clockwise from straight up. The station is the centre; its antipode, which
// has no heading, comes out at the top of the rim.
MapPoint project_azimuthal(const Position& station, const Position& point);

}  // namespace roriro

#endif  // RORIRO_CHART_AZIMUTHAL_PROJECTION_H_
