// SPDX-License-Identifier: MIT
#include "records/converter_constants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "records/scan_computations.h"

namespace veltrane::records {
namespace {

// With every set of vectors the processor has, the packed conversion gives EngineeringValue's bits
// for every count on every channel, whatever the constants: ordinary ones, each channel its own,
// values that overflow a single, subnormal scales, signed zeros, infinities and NaNs.
TEST(ConvertCounts, GivesTheBitsOfEachChannelsEngineeringValue) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    float scale;
    float offset;
  } constants[] = {
      {"rig", 10.0F, 0.0F},
      {"fractions", 10.37F, 0.013F},
      {"overflow", 3.4E+38F, -3.4E+38F},
      {"subnormal", 1E-40F, 0.0F},
      {"negative zeros", -0.0F, -0.0F},
      {"infinite scale", kInfinity, 0.0F},
      {"NaN offset", 1.0F, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const VectorSet vectors : {VectorSet::Sse2, VectorSet::Avx, VectorSet::Avx512}) {
    if (!ProcessorHas(vectors)) continue;
    SCOPED_TRACE(static_cast<int>(vectors));
    for (const auto& c : constants) {
      SCOPED_TRACE(c.name);
      channels::ChannelTable table;
      for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
        table[channel].ScaleFactor = c.scale * (1.0F + 0.0625F * static_cast<float>(channel % 5));
        table[channel].OffsetVolts = c.offset * static_cast<float>(1 + channel % 3);
      }
      const ConverterConstants packed = PackConverterConstants(table);
      int mismatches = 0;
      for (int first = -32768; first < 32768; first += channels::kConverterInputCount) {
        ConverterCounts counts;
        for (std::size_t channel = 0; channel < counts.size(); ++channel) {
          counts[channel] = static_cast<std::int16_t>(first + static_cast<int>(channel));
        }
        std::array<float, channels::kConverterInputCount> values{};
        ConvertCounts(counts, packed, values, vectors);
        for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
          const auto at = static_cast<std::size_t>(channel);
          const float expected = EngineeringValue(static_cast<float>(counts[at]), table[channel]);
          if (std::bit_cast<std::uint32_t>(values[at]) != std::bit_cast<std::uint32_t>(expected) &&
              ++mismatches <= 3) {
            ADD_FAILURE() << "channel " << channel << ", count " << counts[at] << ": " << values[at]
                          << " instead of " << expected;
          }
        }
      }
      EXPECT_EQ(mismatches, 0);
    }
  }
}

}  // namespace
}  // namespace veltrane::records
