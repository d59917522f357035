// SPDX-License-Identifier: MIT
// Gas tracking: pulsing the gas stepper through the digital outputs until the gas sense channel
// reads inside the target band.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/board_state.h"
#include "platform/machine/machine.h"

namespace veltrane::board {

// One tracking run. Reads channel 63 and pulses the stepper up (reading above the band) or down
// (below it), counting every pulse in state.GasPosition, until the reading lies in 3680..3720 or
// one slow up pulse has been given above it; `gas` then becomes GasPosition / 70. A run gives up
// once more than 50 pulses have been given (up to 70, as a 20-pulse burst is not cut short) and
// leaves `gas` as it was. After each reading rows 40 and 41 show "Gas = ###.##" with `gas`, and
// the reading and GasPosition. The pulse delays wait on the machine's clock. Returns the number of
// pulses given.
int TrackGas(BoardState& state, machine::Machine& machine, Board& board, float& gas);

// One pass of a tracking run, showing nothing: the reading of channel 63 and the pulses it asks
// for (at most one burst of 20), given only when `pulse` is set. When the reading lies in the band,
// or calls for the last slow up pulse, `gas` becomes GasPosition / 70.
struct GasPass {
  std::int16_t reading = 0;
  int pulses = 0;
  bool done = false;  // the band is found
};
GasPass TrackGasPass(BoardState& state, machine::Machine& machine, Board& board, float& gas,
                     bool pulse);

}  // namespace veltrane::board
