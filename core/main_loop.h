// SPDX-License-Identifier: MIT
// The main loop: poll the menu bar, dispatch every chosen command, let the tick run between steps,
// and shut down after Run/eXit.
#pragma once

#include "core/program.h"

namespace veltrane::core {

void MainLoop(Program& program);

}  // namespace veltrane::core
