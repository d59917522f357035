// SPDX-License-Identifier: MIT
// The output converters: loading one with a count, and all eight from their set voltages.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/rig/output_counts.h"
#include "channels/channel_table.h"
#include "platform/machine/machine.h"

namespace veltrane::board {

// Loads output converter `channel` (72-79) with a two's-complement count in seven writes: select,
// control 1, high byte, control 6, low byte, control 0, select none. Any other channel rings the
// bell around " ONLY DACS 70-77 ARE AVAIBLE YOU USED #" n at the cursor and touches no register
// (the message's 70-77 is the board's old numbering).
void WriteDac(machine::Machine& machine, std::int16_t channel, std::int16_t count);

// Loads channels 72 to 79 in turn on `board` with their set voltages (OffsetVolts of those rows)
// in counts: volts x 3276.8 in single precision, held to -32768..32767, rounded half to even. A
// step point comes before each.
void LoadAllDacs(machine::Machine& machine, Board& board, const channels::ChannelTable& table);

}  // namespace veltrane::board
