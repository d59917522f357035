// SPDX-License-Identifier: MIT
// The alarm window (F2, wherever keys are read): the channels in alarm now, and the session's
// alarms with their times, the newest first. Up and Down choose one, Enter acknowledges it (it
// then stays out of the notice line until its channel clears and comes back); Escape or F2 closes
// the window and the screen comes back exactly as it was, as F1's window does.
#pragma once

#include "core/program.h"

namespace veltrane::core {

// Makes F2 show the alarm window.
void SetUpAlarmWindow(Program& program);
void ShowAlarmWindow(Program& program);

}  // namespace veltrane::core
