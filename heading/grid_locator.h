#ifndef RORIRO_HEADING_GRID_LOCATOR_H_
#define RORIRO_HEADING_GRID_LOCATOR_H_

#include <string>
#include <string_view>

// The centre of a Maidenhead grid square given as 4, 6 or 8 characters
// (field A-R, square 0-9, subsquare A-X, extended square 0-9; letters in
// either case), in degrees north and east. Returns false for any other text.
bool grid_locator_centre(std::string_view locator, double* latitude_north,
                         double* longitude_east);

// The 6-character locator of the square that holds a position (field
// letters in upper case, subsquare letters in lower case). 90 degrees north
// and 180 east lie in the last square rather than past the grid.
std::string grid_locator_of(double latitude_north, double longitude_east);

#endif  // RORIRO_HEADING_GRID_LOCATOR_H_
