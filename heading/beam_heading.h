#ifndef RORIRO_HEADING_BEAM_HEADING_H_
#define RORIRO_HEADING_BEAM_HEADING_H_

#include <optional>
#include <string_view>

#include "heading/position.h"

namespace roriro {

// The initial great-circle heading, in degrees clockwise from true north, from
// the station to a destination whose coordinates are given as texts. The
// station counts at single precision, rounded to float, as the prompts read
// it: the headings already shipped in country files were worked out from
// floats, and a double could move one that falls near a half degree. Returns
// nothing when a text gives no position (no number, a latitude beyond 90 or a
// longitude beyond 180 degrees) or the geometry is degenerate: the destination
// is the station itself or its antipode, or a value is not finite.
std::optional<double> beam_heading_degrees(const Position& station,
                                           std::string_view latitude_text,
                                           std::string_view longitude_text);

// Reads a location entry's coordinate texts, each the number it starts with
// after blanks. Nothing when either holds no number or the position lies off
// the globe, infinities included.
std::optional<Position> read_entry_position(std::string_view latitude_text,
                                            std::string_view longitude_text);

// Writes a heading as exactly three digits, 000 to 360, rounded half to even.
void write_heading_text(double heading, char* three_characters);

enum class BeamHeadingResult {
  kWritten,
  kNoPosition,  // a coordinate text holds no number or lies off the globe
  kNoHeading,   // the station itself, its antipode, or a value not finite
};

// Computes the heading and writes its text into three_characters. Leaves the
// characters untouched when there is no heading, and says why.
BeamHeadingResult write_beam_heading(const Position& station,
                                     std::string_view latitude_text,
                                     std::string_view longitude_text,
                                     char* three_characters);

}  // namespace roriro

#endif  // RORIRO_HEADING_BEAM_HEADING_H_
