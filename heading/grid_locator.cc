#include "heading/grid_locator.h"

#include <cmath>

namespace roriro {

namespace {

// The letter's place from 'A' in either case, or -1 when it is not one of
// the first `count` letters.
int letter_index(char c, int count) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  int index = c - 'A';
  return index >= 0 && index < count ? index : -1;
}

int digit_index(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The index of a division, the last one taking in its far edge.
int clamped_floor(double value, int last) {
  double index = std::floor(value);
  return index > last ? last : static_cast<int>(index);
}

}  // namespace

std::optional<Position> grid_locator_centre(std::string_view locator) {
  if (locator.size() != 4 && locator.size() != 6 && locator.size() != 8) {
    return std::nullopt;
  }
  // Each pair narrows the square: fields of 20 x 10 degrees, squares of
  // 2 x 1, subsquares of 1/12 x 1/24, extended squares a tenth of that.
  double longitude_east = -180;
  double latitude = -90;
  double width = 20;
  double height = 10;
  for (std::size_t pair = 0; pair < locator.size() / 2; ++pair) {
    int divisions = pair == 0 ? 18 : pair % 2 == 1 ? 10 : 24;
    bool letters = pair % 2 == 0;
    if (pair > 0) {
      width /= divisions;
      height /= divisions;
    }
    char east = locator[2 * pair];
    char north = locator[2 * pair + 1];
    int east_index = letters ? letter_index(east, divisions) : digit_index(east);
    int north_index =
        letters ? letter_index(north, divisions) : digit_index(north);
    if (east_index < 0 || north_index < 0) return std::nullopt;
    longitude_east += east_index * width;
    latitude += north_index * height;
  }
  // Locators count east; the program's longitudes are west positive.
  return Position{latitude + height / 2, -(longitude_east + width / 2)};
}

std::string grid_locator_of(const Position& position) {
  double x = 180 - position.longitude_west;
  double y = position.latitude + 90;
  int field_x = clamped_floor(x / 20, 17);
  int field_y = clamped_floor(y / 10, 17);
  x -= field_x * 20;
  y -= field_y * 10;
  int square_x = clamped_floor(x / 2, 9);
  int square_y = clamped_floor(y / 1, 9);
  x -= square_x * 2;
  y -= square_y * 1;
  int subsquare_x = clamped_floor(x * 12, 23);
  int subsquare_y = clamped_floor(y * 24, 23);
  return {static_cast<char>('A' + field_x), static_cast<char>('A' + field_y),
          static_cast<char>('0' + square_x), static_cast<char>('0' + square_y),
          static_cast<char>('a' + subsquare_x),
          static_cast<char>('a' + subsquare_y)};
}

}  // namespace roriro
