// SPDX-License-Identifier: MIT
#include "board/converter_scan.h"

#include <algorithm>

#include "board/adc.h"

namespace veltrane::board {

std::int16_t MeanCount(std::int64_t sum, std::int64_t count) {
  // In whole numbers, so that a half is exactly a half: the quotient rounded toward minus
  // infinity, then up when the remainder is over half the count, or is half and the quotient odd.
  std::int64_t quotient = sum / count;
  std::int64_t remainder = sum % count;
  if (remainder < 0) {
    quotient -= 1;
    remainder += count;
  }
  const std::int64_t twice = 2 * remainder;
  if (twice > count || (twice == count && quotient % 2 != 0)) quotient += 1;
  return static_cast<std::int16_t>(quotient);
}

ScanCounts ScanConverterInputs(BoardState& state, machine::Machine& machine, int samples) {
  const int reads = std::max(samples, 1);
  ScanCounts counts{};
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    std::int64_t sum = 0;
    for (int read = 0; read < reads; ++read) {
      sum += ReadAdcChannel(state, machine, static_cast<std::int16_t>(channel));
    }
    counts[static_cast<std::size_t>(channel)] = MeanCount(sum, reads);
  }
  return counts;
}

}  // namespace veltrane::board
