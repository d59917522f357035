// SPDX-License-Identifier: MIT
// The simulated output converters' registers.
#include "board/ports/sim_outputs.h"

#include <cstddef>

namespace veltrane::board::ports {

void SimOutputs::WriteControl(std::uint8_t control) {
  control_ = control;
  // Any other control value is only remembered, to route the data bytes that follow.
  if (control != kDacControlDone) return;
  // The halves are joined unsigned and then read as signed: 0xFF and 0xFE make -2.
  const auto count = static_cast<std::int16_t>(static_cast<std::uint16_t>(high_ << 8 | low_));
  for (std::size_t converter = 0; converter < latches_.size(); ++converter) {
    // Bit n selects latch n, so 0x05 loads latches 0 and 2.
    if ((select_ >> converter) & 1U) latches_[converter] = count;
  }
}

void SimOutputs::WriteData(std::uint8_t data) {
  if (control_ == kDacControlHighByte) high_ = data;
  if (control_ == kDacControlLowByte) low_ = data;
}

}  // namespace veltrane::board::ports
