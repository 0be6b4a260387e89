/*
 * Unpacks the built-in table into rings, each taking its own count of coordinate pairs, in order,
 * from one shared stream of hundredths of a degree.
 */
#include "chart/land_data.h"

namespace roriro {

std::vector<GeoRing> built_in_land() {
  std::vector<GeoRing> rings(kLandRingCount);
  const std::int16_t* next = kLandPoints;
  for (std::size_t ring = 0; ring < kLandRingCount; ++ring) {
    rings[ring].reserve(kLandRingSizes[ring]);
    for (std::uint16_t point = 0; point < kLandRingSizes[ring]; ++point) {
      // Latitude comes first, then longitude-west; dividing by 100.0 turns hundredths into
      // degrees, so 4521 becomes 45.21.
      rings[ring].push_back(Position{next[0] / 100.0, next[1] / 100.0});
      next += 2;
    }
  }
  return rings;
}

}  // namespace roriro
