/*
 * Reads decimal numbers out of text. decimal_number_length measures how much of a text forms a
 * number, and decimal_to_double or decimal_to_float convert just that span with std::from_chars;
 * is_large_magnitude sorts its out-of-range results into overflow and underflow.
 * read_coordinate_within chains the steps: skip blanks, measure, convert, range check.
 * read_coordinate_text is that chain with no limit, and with 0 for a text that holds no number.
 * as_typed turns a float into its shortest decimal text and reads that text back as a double.
 */
#include "heading/decimal_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace roriro {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The same six characters isspace accepts in the C locale, checked here without consulting the
// locale.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// from_chars reports both overflow and underflow as out of range. Tells
// them apart from the text: a number whose first significant digit stands
// left of the decimal point (after the exponent is applied) is large.
bool is_large_magnitude(std::string_view number) {
  // Only called after from_chars reports a range error, so a value of 1 or more here means
  // overflow. Worked example: "123.4e-2" has 3 integer digits, position 2, exponent -2, sum 0, so
  // it counts as large; "0.00012e3" has 3 leading fraction zeros, position -4, sum -1, so it
  // counts as small.
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
  long long position = 0;  // decimal exponent of the first significant digit
  bool found = false;
  bool after_point = false;
  long long integer_digits = 0;
  long long leading_fraction_zeros = 0;
  for (; i < number.size(); ++i) {
    char c = number[i];
    if (c == '.') {
      after_point = true;
      continue;
    }
    if (!is_digit(c)) break;
    if (!after_point) {
      if (found || c != '0') {
        found = true;
        ++integer_digits;
      }
    } else if (!found) {
      if (c == '0') {
        ++leading_fraction_zeros;
      } else {
        found = true;
      }
    }
  }
  // Without a significant digit the value is zero, which is never large.
  if (!found) return false;
  position = integer_digits > 0 ? integer_digits - 1 : -leading_fraction_zeros - 1;
  long long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
      negative = number[i] == '-';
      ++i;
    }
    for (; i < number.size() && is_digit(number[i]); ++i) {
      // Stops growing at a billion, so the exponent cannot overflow long long; capping it changes
      // the sign of the sum only for a text of about a billion digits.
      if (exponent < 1000000000) exponent = exponent * 10 + (number[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return position + exponent >= 0;
}

template <typename Real>
Real decimal_to(std::string_view number, bool* overflowed) {
  if (overflowed != nullptr) *overflowed = false;
  bool negative = !number.empty() && number[0] == '-';
  // from_chars takes no leading '+'.
  std::string_view digits = number;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    digits.remove_prefix(1);
  }
  Real value = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(),
                                value, std::chars_format::general);
  // On a range error from_chars leaves value unchanged, so it is set here explicitly.
  if (result.ec == std::errc::result_out_of_range) {
    if (is_large_magnitude(number)) {
      if (overflowed != nullptr) *overflowed = true;
      value = std::numeric_limits<Real>::infinity();
    } else {
      value = 0;
    }
  } else if (result.ec != std::errc()) {
    // Any other error means no digits were read, and the result is zero.
    value = 0;
  }
  return negative ? -value : value;
}

}  // namespace

// Worked example: "43.7300-7.40" measures 7, stopping at the second sign. "1e+" measures 1,
// because an exponent counts only when digits follow it.
std::size_t decimal_number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa_digits = 0;
  while (i < text.size() && is_digit(text[i])) {
    ++i;
    ++mantissa_digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) {
      ++i;
      ++mantissa_digits;
    }
  }
  // A sign or a point alone, or "+.", holds no digit and so is no number.
  if (mantissa_digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

double decimal_to_double(std::string_view number, bool* overflowed) {
  return decimal_to<double>(number, overflowed);
}

float decimal_to_float(std::string_view number, bool* overflowed) {
  return decimal_to<float>(number, overflowed);
}

// With an infinite limit every number passes, infinities included: "1e999" reads as infinity. Only
// a text with no number falls back to 0.
double read_coordinate_text(std::string_view text) {
  return read_coordinate_within(text, std::numeric_limits<double>::infinity())
      .value_or(0.0);
}

std::optional<double> read_coordinate_within(std::string_view text,
                                             double limit) {
  std::size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  text.remove_prefix(start);
  std::size_t length = decimal_number_length(text);
  if (length == 0) return std::nullopt;
  double value = decimal_to_double(text.substr(0, length));
  // The limit is inclusive: 90 passes a limit of 90 and 90.01 does not. An infinity fails any
  // finite limit.
  if (!(std::fabs(value) <= limit)) return std::nullopt;
  return value;
}

double as_typed(float value) {
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return decimal_to_double(std::string_view(text, end - text));
}

}  // namespace roriro
