// SPDX-License-Identifier: MIT
// The shortest text of a single against the standard library's shortest std::to_chars, over a sweep
// of all bit patterns that is dense where the digits or the layout change.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/format/number_text.h"

namespace veltrane::format {
namespace {

constexpr std::uint32_t kSignBit = 0x8000'0000;

std::uint32_t BitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// Positive patterns: a stride over all of them, and the neighbours of every power of ten (where
// the digit count and the choice of form change) and of every binade's ends (where the gap to the
// next single changes, the subnormals' among them).
std::vector<std::uint32_t> PositivePatterns() {
  constexpr std::uint32_t kStride = 251;
  constexpr std::uint32_t kPositiveInfinity = 0x7F80'0000;
  constexpr int kNeighbours = 3;
  std::vector<std::uint32_t> patterns;
  for (std::uint32_t bits = 0; bits <= kPositiveInfinity - kStride; bits += kStride)
    patterns.push_back(bits);
  auto add_around = [&](std::uint32_t center) {
    for (int step = -kNeighbours; step <= kNeighbours; ++step) {
      const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(center) + step);
      if (bits <= kPositiveInfinity) patterns.push_back(bits);
    }
  };
  for (int exponent = -45; exponent <= 38; ++exponent)
    add_around(BitsOf(std::strtof(("1e" + std::to_string(exponent)).c_str(), nullptr)));
  for (std::uint32_t binade = 0; binade <= 0xFF; ++binade) add_around(binade << 23);
  add_around(kPositiveInfinity - 1);  // the largest single, below infinity
  return patterns;
}

std::string Expected(float value) {
  if (std::isnan(value)) return "nan";
  char text[64];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string Written(float value) {
  char text[kShortestTextRoom];  // exactly the room promised: a byte more shows under ASan
  return {text, WriteShortestText(value, text)};
}

TEST(ShortestText, WritesWhatTheStandardShortestConversionWritesForEverySingleTried) {
  std::vector<std::uint32_t> patterns = PositivePatterns();
  for (const std::uint32_t nan : {0x7FC0'0000U, 0x7F80'0001U, 0x7FFF'FFFFU})
    patterns.push_back(nan);
  std::vector<std::string> mismatches;
  for (const std::uint32_t bits : patterns) {
    for (const std::uint32_t sign : {0U, kSignBit}) {
      const float value = std::bit_cast<float>(bits | sign);
      const std::string expected = Expected(value);
      const std::string written = Written(value);
      if (written == expected || mismatches.size() == 10) continue;
      char hex[8];
      const std::string pattern(hex, std::to_chars(hex, hex + sizeof hex, bits | sign, 16).ptr);
      // NOLINTNEXTLINE(performance-inefficient-string-concatenation): one string, the entry itself
      mismatches.push_back("0x" + pattern + ": " + written + " for " + expected);
    }
  }
  EXPECT_EQ(mismatches, std::vector<std::string>{});
}

}  // namespace
}  // namespace veltrane::format
