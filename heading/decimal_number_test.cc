/*
 * Tests the measuring of numbers, correctly rounded conversion with both signs, overflow to
 * infinity and underflow to zero, the reading of coordinate texts, and as_typed's return to the
 * typed decimal.
 */
#include "heading/decimal_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace roriro {

namespace {

// No white space is skipped here, so " 5" measures 0. "0x1A" measures 1, the leading 0 alone,
// since no hexadecimal form exists.
TEST(DecimalNumber, MeasuresOnlyTheNumber) {
  const struct {
    const char* text;
    std::size_t length;
  } rows[] = {
      {"49", 2},        {"-12.5x", 5},     {"+3", 2},      {".5", 2},
      {"5.", 2},        {"1e5", 3},        {"1E-5z", 4},   {"1e", 1},
      {"1e+", 1},       {"2e+x", 1},       {"43.7300-7.40", 7},
      {"", 0},          {".", 0},          {"-", 0},       {"+.", 0},
      {"inf", 0},       {"nan", 0},        {"0x1A", 1},    {"e5", 0},
      {" 5", 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(decimal_number_length(row.text), row.length) << row.text;
  }
}

TEST(DecimalNumber, ConvertsWithCorrectRoundingAndBothSigns) {
  EXPECT_EQ(decimal_to_double("35.00"), 35.0);
  EXPECT_EQ(decimal_to_double("-139.00"), -139.0);
  EXPECT_EQ(decimal_to_double("+0.10"), 0.1);
  EXPECT_EQ(decimal_to_float("0.1"), 0.1f);
  EXPECT_EQ(decimal_to_float("49.123456789"), 49.123456789f);
  // 16777217 lies halfway between two floats; correct rounding goes to even.
  EXPECT_EQ(decimal_to_float("16777217"), 16777216.0f);
  EXPECT_EQ(decimal_to_float("16777217.000001"), 16777218.0f);
}

// The flag is reset on each call: it stays true after "1e39" and "1e400", and the underflowing
// "1e-60" sets it back to false.
TEST(DecimalNumber, OverflowIsInfiniteAndUnderflowIsZero) {
  bool overflowed = false;
  EXPECT_EQ(decimal_to_float("1e39", &overflowed), INFINITY);
  EXPECT_TRUE(overflowed);
  EXPECT_EQ(decimal_to_float("-99999999999999999999999999999999999999999"),
            -INFINITY);
  EXPECT_EQ(decimal_to_double("1e400", &overflowed), INFINITY);
  EXPECT_EQ(decimal_to_float("1e-60", &overflowed), 0.0f);
  EXPECT_FALSE(overflowed);
  EXPECT_EQ(decimal_to_float("0.000000000000000000000000000000000000000000000001e-10"),
            0.0f);
  // An exponent too long for long long must still read as underflow, to zero.
  EXPECT_EQ(decimal_to_double("1e-99999999999999999999"), 0.0);
  EXPECT_TRUE(std::signbit(decimal_to_float("-1e-60")));
}

TEST(DecimalNumber, CoordinateTextSkipsBlanksAndDefaultsToZero) {
  EXPECT_EQ(read_coordinate_text("   41.90  -12.43"), 41.90);
  EXPECT_EQ(read_coordinate_text("\t-12.43\n"), -12.43);
  EXPECT_EQ(read_coordinate_text(""), 0.0);
  EXPECT_EQ(read_coordinate_text("   "), 0.0);
  EXPECT_EQ(read_coordinate_text("N41"), 0.0);
  // Ten thousand nines with an exponent of -9990 make about 1e10. The reader must cope with very
  // long texts and round them correctly.
  EXPECT_EQ(read_coordinate_text(std::string(10000, '9') + "e-9990"),
            decimal_to_double("9.99999999999999999999e9"));
}

TEST(DecimalNumber, AsTypedGivesBackTheDecimalAFloatWasReadFrom) {
  const struct {
    const char* typed;
    double value;
  } rows[] = {
      {"36.40", 36.4},     {"-138.38", -138.38}, {"49.0", 49},
      {"0.1", 0.1},        {"1e-5", 1e-5},       {"123.4567", 123.4567},
      {"-0", -0.0},        {"180", 180},         {"89.99999", 89.99999},
  };
  for (const auto& row : rows) {
    float read = decimal_to_float(row.typed);
    EXPECT_EQ(as_typed(read), row.value) << row.typed;
    // The double must also narrow back to exactly the float it came from.
    EXPECT_EQ(static_cast<float>(as_typed(read)), read) << row.typed;
  }
}

}  // namespace

}  // namespace roriro
