// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

#include "platform/format/number_text.h"
#include "platform/format/text_to_number.h"

namespace veltrane::format {
namespace {

// Any decimal of at most 7 significant digits, taken to its nearest single f, must come back as
// exactly f when f is written as number text and read again: what a constants file relies on.
TEST(NumberTextRoundTrip, SevenDigitDecimalsComeBackBitForBit) {
  constexpr int kSamples = 500000;
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<std::int32_t> significand(1, 9999999);
  std::uniform_int_distribution<int> exponent(-51, 38);
  int checked = 0;
  for (int i = 0; i < kSamples; ++i) {
    const std::int32_t digits = (random() & 1U) != 0 ? -significand(random) : significand(random);
    const std::string decimal = std::to_string(digits) + "e" + std::to_string(exponent(random));
    float nearest = 0.0F;
    const auto read = std::from_chars(decimal.data(), decimal.data() + decimal.size(), nearest);
    if (read.ec != std::errc()) continue;  // beyond the single range
    const std::string text = NumberText(nearest);
    const float back = ParseNumber(text).value;
    if (std::bit_cast<std::uint32_t>(back) != std::bit_cast<std::uint32_t>(nearest)) {
      ADD_FAILURE() << decimal << " -> " << text;
      break;
    }
    ++checked;
  }
  EXPECT_GT(checked, kSamples / 2);
}

}  // namespace
}  // namespace veltrane::format
