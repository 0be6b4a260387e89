#ifndef RORIRO_RUN_STATION_POSITION_H_
#define RORIRO_RUN_STATION_POSITION_H_

#include <string>

#include "heading/position.h"

namespace roriro {

// The line that tells the operator which position the headings are worked
// out from: degrees to four places with hemisphere letters, and the
// position's 6-character grid locator. The values are the floats read at the
// prompts; a float's fourth place may round differently from its decimal's.
std::string station_position_line(const Position& station);

}  // namespace roriro

#endif  // RORIRO_RUN_STATION_POSITION_H_
