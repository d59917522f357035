// SPDX-License-Identifier: MIT
// The menu bar as the program defines it, and the tail every command ends with.
#pragma once

#include "core/program.h"

namespace veltrane::core {

// Defines every entry with its current label, sets the colours of the monitor mode and lays the
// bar out. It does not draw.
void BuildMenuBar(Program& program);

// After every command: rebuild the bar (labels follow the settings), clear the screen in the
// current colours (back to the 25-row menu screen when a command needed more rows), repaint the
// bar.
void FinishCommand(Program& program);

}  // namespace veltrane::core
