#include "run/station_position.h"

#include <cmath>
#include <cstdio>

#include "heading/grid_locator.h"
#include "run/messages.h"

std::string station_position_line(float latitude, float longitude) {
  // Negative zero counts as north and as east, as plain comparisons have it.
  char north_south = latitude >= 0 ? 'N' : 'S';
  char west_east = longitude > 0 ? 'W' : 'E';
  std::string locator = grid_locator_of(latitude, -double{longitude});
  char line[128];
  std::snprintf(line, sizeof line, kStationPosition,
                std::fabs(double{latitude}), north_south,
                std::fabs(double{longitude}), west_east, locator.c_str());
  return line;
}
