#ifndef RORIRO_HEADING_DECIMAL_NUMBER_H_
#define RORIRO_HEADING_DECIMAL_NUMBER_H_

#include <cstddef>
#include <optional>
#include <string_view>

// A decimal number as typed by a person or written in a data file:
// [sign] digits [. digits] [e|E [sign] digits], with at least one mantissa
// digit. There is no "inf", "nan" or hexadecimal form, and '.' is the decimal
// point whatever the locale.

namespace roriro {

// Returns the length of the decimal number that starts at text[0], or 0 when
// no number starts there. An exponent marker not followed by digits is not
// part of the number.
std::size_t decimal_number_length(std::string_view text);

// Converts a whole number as measured by decimal_number_length, rounding
// correctly. A value too large for the type becomes +-infinity (and sets
// *overflowed, when given); a value too small becomes a signed zero.
double decimal_to_double(std::string_view number, bool* overflowed = nullptr);
float decimal_to_float(std::string_view number, bool* overflowed = nullptr);

// Reads a coordinate text the way the location file is read: leading white
// space is skipped, the read stops where the number ends, and a text that
// holds no number reads as 0.
double read_coordinate_text(std::string_view text);

// Reads a coordinate text as read_coordinate_text does, but gives nothing
// when the text holds no number or the value lies beyond +-limit degrees,
// infinities included: no place on earth, so a slip in the file.
std::optional<double> read_coordinate_within(std::string_view text,
                                             double limit);

// The decimal number a float was read from, as a double: the shortest text
// that reads back as the same float. A float holds 36.4 as 36.4000015...,
// which would put a station typed on a country's reference point 17 cm
// away from it, with a heading to that point.
double as_typed(float value);

}  // namespace roriro

#endif  // RORIRO_HEADING_DECIMAL_NUMBER_H_
