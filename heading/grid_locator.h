#ifndef RORIRO_HEADING_GRID_LOCATOR_H_
#define RORIRO_HEADING_GRID_LOCATOR_H_

#include <optional>
#include <string>
#include <string_view>

#include "heading/position.h"

namespace roriro {

// The centre of a Maidenhead grid square given as 4, 6 or 8 characters
// (field A-R, square 0-9, subsquare A-X, extended square 0-9; letters in
// either case). Nothing for any other text.
std::optional<Position> grid_locator_centre(std::string_view locator);

// The 6-character locator of the square that holds a position (field
// letters in upper case, subsquare letters in lower case). 90 degrees north
// and 180 east lie in the last square rather than past the grid.
std::string grid_locator_of(const Position& position);

}  // namespace roriro

#endif  // RORIRO_HEADING_GRID_LOCATOR_H_
