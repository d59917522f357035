// SPDX-License-Identifier: MIT
#include "board/rig/output_counts.h"

#include "platform/runtime/integer_conversion.h"

namespace veltrane::board {

namespace {
constexpr float kLowestCount = -32768.0F;
constexpr float kHighestCount = 32767.0F;
}  // namespace

// The lower clamp is written as "not >= -32768" so that NaN takes it.
std::int16_t DacCountOfVolts(float volts) {
  float counts = volts * kDacCountsPerVolt;
  if (!(counts >= kLowestCount)) counts = kLowestCount;
  if (counts > kHighestCount) counts = kHighestCount;
  return runtime::RoundToInt16(static_cast<double>(counts));
}

bool DacHoldsVolts(float volts) {
  const float counts = volts * kDacCountsPerVolt;
  return !(counts >= kLowestCount) || counts > kHighestCount;
}

}  // namespace veltrane::board
