#ifndef RORIRO_CHART_MAP_INSETS_H_
#define RORIRO_CHART_MAP_INSETS_H_

#include <vector>

#include "chart/label_placement.h"

namespace roriro {

// A point on the page, in millimetres, y down.
struct PagePoint {
  double x = 0;
  double y = 0;
};

// Up to `most` windows of width by height on the page, within the area,
// each holding as many of the points as any window can, the later ones not
// overlapping the earlier. A window is given only when it holds at least
// `fewest` points. The points are those whose label found no room beside
// its dot, so each window is a region the map is too small for.
std::vector<Box> crowded_windows(const std::vector<PagePoint>& points,
                                 double width, double height, const Box& area,
                                 int most, int fewest);

}  // namespace roriro

#endif  // RORIRO_CHART_MAP_INSETS_H_
