// SPDX-License-Identifier: MIT
// The two ends of the program's life: start-up with the welcome box and the first screen, and the
// shutdown that leaves a clean screen.
#pragma once

#include "core/program.h"

namespace veltrane::core {

// Start-up, then the main loop until Run/eXit. Returns when the program ends, so that main can
// restore the terminal: on the operator's refusal of the welcome box as well as after shutdown.
// A constants file that cannot be read at start-up propagates its RuntimeError.
void RunProgram(Program& program);

// The dotted background of the first menu screen: character 250 on every second row and fourth
// column, on blue (black in monochrome).
void PaintBackground(Program& program);

// A delay in seconds; a negative value calibrates and prints the rate (start-up only).
void TimedDelay(Program& program, float seconds);

// Plain screen in bright white on black; the data file closed.
void Shutdown(Program& program);

}  // namespace veltrane::core
