// SPDX-License-Identifier: MIT
// What the program keeps about the board between calls, for the life of the program.
#pragma once

#include <cstdint>

namespace veltrane::board {

// Gas stepper steps per unit of the gas value.
inline constexpr float kStepsPerGasUnit = 70.0F;

struct BoardState {
  // Conversions whose data word came low byte first, and high byte first. Never reset.
  float LowByteFirstCount = 0.0F;
  float HighByteFirstCount = 0.0F;
  // The status byte of the last read of the busy poll; its byte-order bit decides how the data
  // word of the next conversion is read when that conversion skips the poll.
  std::uint8_t LastAdcStatus = 0;
  // The gas stepper's position in steps as the program counts it: one per pulse.
  float GasPosition = 0.0F;
};

}  // namespace veltrane::board
