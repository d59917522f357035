// SPDX-License-Identifier: MIT
#include "records/converter_constants.h"

#include <cstddef>
#include <cstring>

namespace veltrane::records {

namespace {

// Eight channels a step, four doubles to a vector (two SSE2 registers). The counts are widened to
// 32 bits first, which every x86-64 does in a few vector steps, where 16-bit counts would become
// doubles one by one. Each lane does the scalar arithmetic in double and rounds once to a single
// at the end; nothing is fused (the baseline has no FMA, and ISO C++ contracts nothing).
constexpr std::size_t kLanes = 4;
using Doubles = double __attribute__((vector_size(sizeof(double) * kLanes)));
using Singles = float __attribute__((vector_size(sizeof(float) * kLanes)));
using Ints = std::int32_t __attribute__((vector_size(sizeof(std::int32_t) * kLanes)));
using Counts = std::int16_t __attribute__((vector_size(sizeof(std::int16_t) * 2 * kLanes)));
using WideCounts = std::int32_t __attribute__((vector_size(sizeof(std::int32_t) * 2 * kLanes)));

}  // namespace

ConverterConstants PackConverterConstants(const channels::ChannelTable& table) {
  ConverterConstants constants;
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    const auto at = static_cast<std::size_t>(channel);
    constants.scale[at] =
        static_cast<double>(table[channel].ScaleFactor) / channels::kCountsPerFullScale;
    constants.offset[at] = table[channel].OffsetVolts;
  }
  return constants;
}

void ConvertCounts(const ConverterCounts& counts, const ConverterConstants& constants,
                   std::span<float, channels::kConverterInputCount> values) {
  for (std::size_t channel = 0; channel < channels::kConverterInputCount; channel += 2 * kLanes) {
    Counts packed;
    std::memcpy(&packed, &counts[channel], sizeof packed);
    const WideCounts wide = __builtin_convertvector(packed, WideCounts);
    const Ints halves[] = {__builtin_shufflevector(wide, wide, 0, 1, 2, 3),
                           __builtin_shufflevector(wide, wide, 4, 5, 6, 7)};
    for (std::size_t half = 0; half < 2; ++half) {
      const std::size_t at = channel + half * kLanes;
      Doubles scale;
      Doubles offset;
      std::memcpy(&scale, &constants.scale[at], sizeof scale);
      std::memcpy(&offset, &constants.offset[at], sizeof offset);
      const Doubles value = __builtin_convertvector(halves[half], Doubles) * scale - offset;
      const Singles single = __builtin_convertvector(value, Singles);
      std::memcpy(&values[at], &single, sizeof single);
    }
  }
}

}  // namespace veltrane::records
