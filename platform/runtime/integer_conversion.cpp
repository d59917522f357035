// SPDX-License-Identifier: MIT
#include "platform/runtime/integer_conversion.h"

#include <cmath>
#include <limits>

#include "platform/runtime/runtime_error.h"

namespace veltrane::runtime {

namespace {

template <typename Int>
Int RoundChecked(double value) {
  if (!std::isfinite(value)) throw RuntimeError(ErrorCode::Overflow);
  // nearbyint follows the default rounding mode, which is to nearest with ties to even.
  const double rounded = std::nearbyint(value);
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    throw RuntimeError(ErrorCode::Overflow);
  }
  return static_cast<Int>(rounded);
}

}  // namespace

std::int16_t RoundToInt16(double value) { return RoundChecked<std::int16_t>(value); }
std::int32_t RoundToInt32(double value) { return RoundChecked<std::int32_t>(value); }

}  // namespace veltrane::runtime
