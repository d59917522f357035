// SPDX-License-Identifier: MIT
#include "platform/format/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace veltrane::format {
namespace {

// Compares the texts written for singles and whole numbers with exact strings. NumberText rounds
// to seven significant digits and chooses between fixed and exponent form. DisplayForm puts a
// blank in front where there is no minus sign, and StandardNumeric also adds one behind.
// ShortestText follows other rules: as many digits as the value needs to be read back, and a 0
// before the point.
TEST(NumberText, WritesSevenSignificantDigitsOfTheExactValue) {
  struct Case {
    float value;
    const char* text;
  };
  // A fixed text here has at most seven digits before the point and at most seven after it:
  // .0000001 just fits, while 1.5E-07 would need eight decimals and 12345678 has eight whole
  // digits, so both take an exponent.
  const Case cases[] = {
      {0.0F, "0"},
      {-0.0F, "0"},
      {20.0F, "20"},
      {0.5F, ".5"},
      {-0.25F, "-.25"},
      {-1.5F, "-1.5"},
      {3276.8F, "3276.8"},
      {1234567.0F, "1234567"},
      {1000000.0F, "1000000"},
      {12345678.0F, "1.234568E+07"},
      {12345670.0F, "1.234567E+07"},
      {1e7F, "1E+07"},
      {1e-7F, ".0000001"},
      {1.5e-5F, ".000015"},
      {1.234567e-5F, "1.234567E-05"},
      {1.5e-7F, "1.5E-07"},  // E = -8: outside the fixed range though only 2 digits
      {1.5e-8F, "1.5E-08"},
      {1e-8F, "1E-08"},
      {0.123456789F, ".1234568"},
      {2.0F / 3.0F, ".6666667"},
      {-1e20F, "-1E+20"},
      // Exact ties in the eighth digit round up, where round-half-even would not.
      {12345665.0F, "1.234567E+07"},
      {1.2890625F, "1.289063"},
      // 1e11 is held as 99 999 997 952: the rounding carries into a new leading digit.
      {1e11F, "1E+11"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::min(), "1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::nanf(""), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText(c.value), c.text);
  }
}

TEST(NumberText, DisplayAndStandardFormsFrameIt) {
  struct Case {
    float value;
    const char* display;
    const char* standard;
  };
  // The minus sign takes the place of the leading blank, so " 1.5" and "-1.5" would be equally
  // wide. Negative zero gets the blank, because its text is a plain 0.
  const Case cases[] = {
      {20.0F, " 20", " 20 "}, {0.5F, " .5", " .5 "},    {0.0F, " 0", " 0 "},
      {-0.0F, " 0", " 0 "},   {-1.5F, "-1.5", "-1.5 "}, {1e7F, " 1E+07", " 1E+07 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(DisplayForm(c.value), c.display);
    EXPECT_EQ(StandardNumeric(c.value), c.standard);
  }
}

TEST(NumberText, StandardFormOfWholeNumbersKeepsEveryDigit) {
  // The argument type decides the form: 10000000 as an int32_t keeps its eight digits, while the
  // same value as a float is written 1E+07.
  EXPECT_EQ(StandardNumeric(std::int32_t{7}), " 7 ");
  EXPECT_EQ(StandardNumeric(std::int32_t{42}), " 42 ");
  EXPECT_EQ(StandardNumeric(std::int32_t{-1}), "-1 ");
  EXPECT_EQ(StandardNumeric(std::int32_t{10000000}), " 10000000 ");
  // The smallest int32_t has no positive counterpart in its type, so its digits cannot be had by
  // negating it there.
  EXPECT_EQ(StandardNumeric(std::numeric_limits<std::int32_t>::min()), "-2147483648 ");
}

TEST(NumberText, ShortestTextReadsBackToTheSameSingle) {
  // The single nearest to 0.1 is slightly above it, but "0.1" is enough to find that single again,
  // so no more digits are written.
  EXPECT_EQ(ShortestText(0.1F), "0.1");
  EXPECT_EQ(ShortestText(-2.5e-8F), "-2.5e-08");
  EXPECT_EQ(ShortestText(3276.8F), "3276.8");
  EXPECT_EQ(ShortestText(0.123456789F), "0.12345679");  // 8 digits where NumberText keeps 7
}

TEST(NumberText, ShortestTextWritesNanAndInfinitiesAsPandasReadsThem) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ShortestText(kNan), "nan");
  // The sign bit of a NaN is not written, unlike that of an infinity.
  EXPECT_EQ(ShortestText(-kNan), "nan");
  EXPECT_EQ(ShortestText(kInf), "inf");
  EXPECT_EQ(ShortestText(-kInf), "-inf");
}

}  // namespace
}  // namespace veltrane::format
