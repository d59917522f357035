// SPDX-License-Identifier: MIT
#include "platform/format/text_to_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/runtime_error.h"

namespace veltrane::format {
namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Turns typed or file text into a single with TextToNumber, and checks with ParseNumber how far
// the reading went. The longest start of the text that forms a number counts and the rest is
// ignored; without digits the result is 0. Decimals are rounded once, directly to single
// precision, and values outside the range raise Overflow, except tiny ones, which become 0.
TEST(TextToNumber, ReadsTypedAndFileNumbers) {
  struct Case {
    const char* text;
    float value;
  };
  // Blanks, tabs and line ends inside a number are skipped, so "1 E + 3" is 1000, and an exponent
  // without digits is ignored. Hex and octal values that fit 16 bits are signed 16-bit numbers:
  // &H8000 is 32768 - 65536 = -32768. Longer ones are signed 32-bit numbers, so &H10000 stays
  // 65536 and &HFFFFFFFF is -1. &H7FFFFFFF is 2147483647, which a single can only hold as
  // 2147483648. In "&178" the 8 is no octal digit, which leaves 1 × 8 + 7 = 15.
  const Case cases[] = {
      {"12", 12.0F},
      {" -0.5", -0.5F},
      {"2.5 V", 2.5F},
      {"1 000", 1000.0F},
      {"  3 600 ", 3600.0F},
      {"1\t2\r\n3", 123.0F},
      {"1e3", 1000.0F},
      {"1D3", 1000.0F},
      {"1d-3", 0.001F},
      {"1 E + 3", 1000.0F},
      {"", 0.0F},
      {"abc", 0.0F},
      {"+3", 3.0F},
      {".5", 0.5F},
      {"5.", 5.0F},
      {"-.25", -0.25F},
      {"1E+07", 1e7F},
      {"1.5E-08", 1.5e-8F},
      {"5E", 5.0F},
      {"5E+", 5.0F},
      {"1.2.3", 1.2F},
      {"--5", 0.0F},
      {"-", 0.0F},
      {".", 0.0F},
      {"&H10", 16.0F},
      {"&hff", 255.0F},
      {"&H7FFF", 32767.0F},
      {"&H8000", -32768.0F},
      {"&HFFFF", -1.0F},
      {"&H10000", 65536.0F},
      {"&HFFFFFFFF", -1.0F},
      {"&H7FFFFFFF", 2147483648.0F},
      {"&HFG", 15.0F},
      {"&O17", 15.0F},
      {"&17", 15.0F},
      {"&o177777", -1.0F},
      {"&178", 15.0F},
      {"&", 0.0F},
      {"&H", 0.0F},
      {"-&H10", 0.0F},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1e-45", std::numeric_limits<float>::denorm_min()},
      {"1e-50", 0.0F},
      {"1e-99999999999999999999", 0.0F},
      {"0e99999999999999999999", 0.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToNumber(c.text), c.value);
  }
}

TEST(TextToNumber, RoundsTheDecimalStraightToTheNearestSingle) {
  const float above_one = std::nextafter(1.0F, 2.0F);
  // 1 + 2^-24 is the midpoint of 1 and the next single: ties go to the even one, anything above
  // it goes up even when a double cannot tell it from the midpoint.
  EXPECT_EQ(TextToNumber("1.000000059604644775390625"), 1.0F);
  EXPECT_EQ(TextToNumber("1.0000000596046447753906250000000001"), above_one);
  // From 2^24 on, singles are 2 apart, so both odd numbers here are ties: 16777217 goes down to
  // 16777216 and 16777219 up to 16777220, the neighbours with an even significand.
  EXPECT_EQ(TextToNumber("16777217"), 16777216.0F);
  EXPECT_EQ(TextToNumber("16777219"), 16777220.0F);

  // The digit that breaks the tie comes after 3000 zeros, so digits cannot be cut off at some
  // length without noting that one of them was not zero.
  const std::string tail_digit = "1.000000059604644775390625" + std::string(3000, '0') + "1";
  EXPECT_EQ(TextToNumber(tail_digit), above_one);
  // 10^400 and 10^-400 are both outside the range of a double. The result is right only if the
  // number of digits and the exponent are added up before the range is judged.
  const std::string long_integer = "1" + std::string(400, '0') + "e-400";
  EXPECT_EQ(TextToNumber(long_integer), 1.0F);
  const std::string long_fraction = "." + std::string(400, '0') + "25e401";
  EXPECT_EQ(TextToNumber(long_fraction), 2.5F);
}

TEST(TextToNumber, RaisesOverflowBeyondTheSingleRange) {
  // 3.5e38 is just above the largest single, about 3.4028e38. The hex and octal texts would fit a
  // single but need 33 bits, one more than the widest whole number read.
  const std::string texts[] = {
      "1e39",        "-1e39",        "3.5e38", "1" + std::string(40, '0'), "1e99999999999999999999",
      "&H100000000", "&O77777777777"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    try {
      TextToNumber(text);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Overflow);
    }
  }
}

TEST(ParseNumber, TellsHowMuchItReadAndWhetherItFoundDigits) {
  struct Case {
    const char* text;
    std::size_t consumed;
    bool has_digits;
  };
  // Leading blanks count as consumed, a blank after the number does not: "  2.5 V" gives 2 + 3 =
  // 5. A sign is consumed even when no digit follows, so has_digits, and not consumed, tells
  // whether there was a number.
  const Case cases[] = {
      {"  2.5 V", 5, true}, {"1 000 x", 5, true}, {"abc", 0, false},
      {"", 0, false},       {"&HFF,", 4, true},   {"-x", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedNumber parsed = ParseNumber(c.text);
    EXPECT_EQ(parsed.consumed, c.consumed);
    EXPECT_EQ(parsed.has_digits, c.has_digits);
  }
}

}  // namespace
}  // namespace veltrane::format
