#ifndef RORIRO_HEADING_POSITION_H_
#define RORIRO_HEADING_POSITION_H_

namespace roriro {

// A place on the earth in degrees: latitude north positive, longitude WEST
// positive, the opposite of maps and GPS receivers, as the location file
// and the prompts have always had it.
struct Position {
  double latitude = 0;
  double longitude_west = 0;
};

}  // namespace roriro

#endif  // RORIRO_HEADING_POSITION_H_
