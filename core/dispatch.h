// SPDX-License-Identifier: MIT
// From a menu choice to its command: every (menu, item) pair, each followed by the common tail.
#pragma once

#include <functional>

#include "core/program.h"

namespace veltrane::core {

// Fetches the pending choice, runs its command and the tail, reporting a failure as below.
void DispatchCommand(Program& program);

// Runs one step of the program (a command, a tick). Any exception escaping it abandons the step
// and is shown in an alert: the runtime's message, or what went wrong; the program goes on with
// its state as the step left it.
void RunReportingFailure(Program& program, const std::function<void()>& step);

// Runs the command of a pair; a pair without a command does nothing.
void RunCommand(Program& program, int menu, int item);

}  // namespace veltrane::core
