// SPDX-License-Identifier: MIT
// A scan of the rig: every converter input read, each several times and averaged.
#pragma once

#include <array>
#include <cstdint>

#include "board/board_state.h"
#include "channels/layout/channel_layout.h"
#include "platform/machine/machine.h"

namespace veltrane::board {

using ScanCounts = std::array<std::int16_t, channels::kConverterInputCount>;

// Reads inputs 0 to 63 in turn, each `samples` times back to back through ReadAdcChannel (fewer
// than one sample reads once), and gives each input the mean of its readings rounded to the nearest
// count, halves to the even one.
ScanCounts ScanConverterInputs(BoardState& state, machine::Machine& machine, int samples);

// The mean of `count` readings summing to `sum`, rounded to the nearest count, halves to even.
std::int16_t MeanCount(std::int64_t sum, std::int64_t count);

}  // namespace veltrane::board
