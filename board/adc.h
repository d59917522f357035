// SPDX-License-Identifier: MIT
// One reading of the analogue converter, register by register.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "platform/machine/machine.h"

namespace veltrane::board {

// Selects `channel` (0-63), starts a conversion, polls the busy bit for at most 1000 status reads
// and reads the data word in the order the status gives, keeping the byte-order lines on rows 22
// and 23 up to date. Returns 32768 minus the data word, capped at 32767.
// Problems are shown, never raised: a channel outside 0-63 rings the bell, prints
// "CHANNEL # n  IS ILLEGAL" at the cursor and reads the data without a select or a busy poll; a
// converter still busy at the 1000th read sounds a tone and prints "NEVER DONE" on row 23. Either
// way a count is returned.
std::int16_t ReadAdcChannel(BoardState& state, machine::Machine& machine, std::int16_t channel);

}  // namespace veltrane::board
