// SPDX-License-Identifier: MIT
#include "platform/runtime/integer_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/runtime_error.h"

namespace veltrane::runtime {
namespace {

// Pins down how doubles become 16-bit and 32-bit integers: the value is rounded first, with halves
// going to the even neighbour, and the range limit applies to the rounded result. Values that do
// not fit, including infinity and NaN, are expected to raise a RuntimeError with the Overflow
// code.
TEST(RoundToInt16, RoundsHalvesToEven) {
  struct Case {
    double value;
    std::int16_t expected;
  };
  const Case cases[] = {{2.5, 2},         {3.5, 4},           {-2.5, -2},   {-3.5, -4},
                        {59.5, 60},       {60.5, 60},         {0.49999, 0}, {-0.5, 0},
                        {32767.4, 32767}, {-32768.5, -32768}, {1.5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundToInt16(c.value), c.expected);
  }
}

TEST(RoundToInt16, RefusesWhatDoesNotFitWithOverflow) {
  for (double value :
       {32767.5, 32768.0, -32768.6, 1e10, std::numeric_limits<double>::infinity(), std::nan("")}) {
    SCOPED_TRACE(value);
    try {
      RoundToInt16(value);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), ErrorCode::Overflow);
      EXPECT_EQ(error.Message(), "Overflow");
    }
  }
}

TEST(RoundToInt32, CoversTheWholeRange) {
  EXPECT_EQ(RoundToInt32(2147483647.0), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(RoundToInt32(86400.5), 86400);
  // Half to even takes 2147483647.5 up to 2147483648, one past the largest 32-bit value, so this
  // must throw.
  EXPECT_THROW(RoundToInt32(2147483647.5), RuntimeError);
}

}  // namespace
}  // namespace veltrane::runtime
