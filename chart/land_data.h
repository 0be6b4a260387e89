#ifndef RORIRO_CHART_LAND_DATA_H_
#define RORIRO_CHART_LAND_DATA_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart/azimuthal_projection.h"

namespace roriro {

// Natural Earth's land at 1:110m (chart/land/land-110m.txt), built into the
// program so that it stays one file: latitude, longitude-west pairs in
// hundredths of a degree, ring after ring. Land lies to the right of each
// ring's direction of travel.
extern const std::int16_t kLandPoints[];
extern const std::uint16_t kLandRingSizes[];  // points per ring
extern const std::size_t kLandRingCount;

using GeoRing = std::vector<Position>;

// The built-in land as rings of degrees, each closed by its last point
// joining its first.
std::vector<GeoRing> built_in_land();

}  // namespace roriro

#endif  // RORIRO_CHART_LAND_DATA_H_
