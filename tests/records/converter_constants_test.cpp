// SPDX-License-Identifier: MIT
#include "records/converter_constants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "records/scan_computations.h"

namespace veltrane::records {
namespace {

// The packed conversion gives EngineeringValue's bits for every channel, whatever the constants:
// ordinary ones, each channel its own, values that overflow a single, subnormal scales, signed
// zeros, infinities and NaNs; and counts across the whole range, each channel a different one.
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
  const std::int16_t counts[] = {-32768, -32767, -12345, -1, 0, 1, 3, 12345, 32766, 32767};
  for (const auto& c : constants) {
    SCOPED_TRACE(c.name);
    channels::ChannelTable table;
    for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
      table[channel].ScaleFactor = c.scale * static_cast<float>(1 + channel % 3);
      table[channel].OffsetVolts = c.offset;
    }
    const ConverterConstants packed = PackConverterConstants(table);
    for (std::size_t shift = 0; shift < std::size(counts); ++shift) {
      ConverterCounts record;
      for (std::size_t channel = 0; channel < record.size(); ++channel) {
        record[channel] = counts[(channel + shift) % std::size(counts)];
      }
      std::array<float, channels::kConverterInputCount> values{};
      ConvertCounts(record, packed, values);
      for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
        const auto at = static_cast<std::size_t>(channel);
        const float expected = EngineeringValue(static_cast<float>(record[at]), table[channel]);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(values[at]), std::bit_cast<std::uint32_t>(expected))
            << "channel " << channel << ", count " << record[at];
      }
    }
  }
}

}  // namespace
}  // namespace veltrane::records
