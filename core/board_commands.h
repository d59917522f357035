// SPDX-License-Identifier: MIT
// The commands that reach the acquisition board: load the outputs, invert the cell current, and
// track the gas until the operator stops it.
#pragma once

#include "core/program.h"

namespace veltrane::core {

// Loads the eight output converters from `table`'s set voltages, keeping the counts loaded in
// program.output_counts. Every load of the outputs goes through here.
void LoadOutputs(Program& program, const channels::ChannelTable& table);
// Whether the output converters hold only zeros (nothing has loaded them yet).
bool OutputsAllZero(const Program& program);

void AllDacLoad(Program& program);         // SetDAC 2
void InvertCellCurrent(Program& program);  // Jobs 6: channels 73 and 76 change sign together
// Jobs 9: tracking runs until Escape or F9 (the run in progress finishes), then the gas value is
// asked for at row 10. The gas lines live on rows 40 and 41, so the command works on the 43-row
// text screen; the command tail goes back to the 25-row menu screen.
void ResetGas(Program& program);

// Escape, or F9 as the extended key 0 and 67.
bool IsStopKey(const std::string& key);

}  // namespace veltrane::core
