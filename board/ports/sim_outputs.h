// SPDX-License-Identifier: MIT
// The simulated output converters: the select, control and data registers and the eight latches
// they load.
#pragma once

#include <array>
#include <cstdint>

#include "board/ports/registers.h"
#include "channels/layout/channel_layout.h"

namespace veltrane::board::ports {

class SimOutputs {
 public:
  void WriteSelect(std::uint8_t select) { select_ = select; }
  // Control 1 and 6 route the next data byte to the high or the low half; control 0 loads the
  // assembled count into every selected latch.
  void WriteControl(std::uint8_t control);
  void WriteData(std::uint8_t data);

  // The counts the converters hold, channel 72 first; 0 until loaded.
  const std::array<std::int16_t, channels::kOutputChannelCount>& Latches() const {
    return latches_;
  }

 private:
  std::array<std::int16_t, channels::kOutputChannelCount> latches_{};
  std::uint8_t select_ = kDacSelectNone;
  std::uint8_t control_ = kDacControlDone;
  std::uint8_t high_ = 0;
  std::uint8_t low_ = 0;
};

}  // namespace veltrane::board::ports
