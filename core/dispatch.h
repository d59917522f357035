// From a menu choice to its command: every (menu, item) pair, each followed by the common tail.
#pragma once

#include "core/program.h"

namespace veltrane::core {

// Fetches the pending choice, runs its command and the tail. A run-time error inside the command
// abandons it and shows its message in an alert; the program goes on with its state as it was.
void DispatchCommand(Program& program);

// Runs the command of a pair; a pair without a command does nothing.
void RunCommand(Program& program, int menu, int item);

}  // namespace veltrane::core
