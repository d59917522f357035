// SPDX-License-Identifier: MIT
#include "records/converter_constants.h"

#include <cstddef>
#include <cstring>

namespace veltrane::records {

namespace {

template <typename Element, std::size_t Lanes>
struct VectorOf {
  typedef Element Type __attribute__((vector_size(sizeof(Element) * Lanes)));
};

// `Lanes` channels a step, as wide as the vectors the caller is built for take them (a vector
// wider than its target's is worked in pieces). The counts are widened to 32 bits first, which
// every x86-64 does in a few vector steps, where 16-bit counts would become doubles one by one.
// Each lane does the scalar arithmetic in double and rounds once to a single at the end; nothing
// is fused (the build contracts no multiply-add).
template <std::size_t Lanes>
[[gnu::always_inline]] inline void ConvertEach(
    const ConverterCounts& counts, const ConverterConstants& constants,
    std::span<float, channels::kConverterInputCount> values) {
  using Counts = typename VectorOf<std::int16_t, Lanes>::Type;
  using Ints = typename VectorOf<std::int32_t, Lanes>::Type;
  using Doubles = typename VectorOf<double, Lanes>::Type;
  using Singles = typename VectorOf<float, Lanes>::Type;
  for (std::size_t channel = 0; channel < channels::kConverterInputCount; channel += Lanes) {
    Counts count;
    Doubles scale;
    Doubles offset;
    std::memcpy(&count, &counts[channel], sizeof count);
    std::memcpy(&scale, &constants.scale[channel], sizeof scale);
    std::memcpy(&offset, &constants.offset[channel], sizeof offset);
    const Doubles widened = __builtin_convertvector(__builtin_convertvector(count, Ints), Doubles);
    const Singles single = __builtin_convertvector(widened * scale - offset, Singles);
    std::memcpy(&values[channel], &single, sizeof single);
  }
}

void ConvertWithSse2(const ConverterCounts& counts, const ConverterConstants& constants,
                     std::span<float, channels::kConverterInputCount> values) {
  ConvertEach<4>(counts, constants, values);
}

__attribute__((target("avx"))) void ConvertWithAvx(
    const ConverterCounts& counts, const ConverterConstants& constants,
    std::span<float, channels::kConverterInputCount> values) {
  ConvertEach<4>(counts, constants, values);
}

__attribute__((target("avx512f"))) void ConvertWithAvx512(
    const ConverterCounts& counts, const ConverterConstants& constants,
    std::span<float, channels::kConverterInputCount> values) {
  ConvertEach<8>(counts, constants, values);
}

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
                   std::span<float, channels::kConverterInputCount> values, VectorSet vectors) {
  switch (vectors) {
    case VectorSet::Avx512:
      ConvertWithAvx512(counts, constants, values);
      return;
    case VectorSet::Avx:
      ConvertWithAvx(counts, constants, values);
      return;
    case VectorSet::Sse2:
      ConvertWithSse2(counts, constants, values);
      return;
  }
}

void ConvertCounts(const ConverterCounts& counts, const ConverterConstants& constants,
                   std::span<float, channels::kConverterInputCount> values) {
  static const VectorSet widest = WidestVectorSet();
  ConvertCounts(counts, constants, values, widest);
}

}  // namespace veltrane::records
