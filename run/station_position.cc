#include "run/station_position.h"

#include <cmath>
#include <cstdio>

#include "heading/grid_locator.h"
#include "run/messages.h"

namespace roriro {

std::string station_position_line(const Position& station) {
  // Negative zero counts as north and as east, as plain comparisons have it.
  char north_south = station.latitude >= 0 ? 'N' : 'S';
  char west_east = station.longitude_west > 0 ? 'W' : 'E';
  std::string locator = grid_locator_of(station);
  char line[128];
  std::snprintf(line, sizeof line, kStationPosition,
                std::fabs(station.latitude), north_south,
                std::fabs(station.longitude_west), west_east, locator.c_str());
  return line;
}

}  // namespace roriro
