// SPDX-License-Identifier: MIT
// The Run menu and the data-file switch: open and close the data file, enable and disable the
// tick, switch between the menu screen and the run display, and run the replay loop.
#pragma once

#include "core/program.h"

namespace veltrane::core {

inline constexpr int kDataFileNumber = 1;

void StartRun(Program& program);     // open the data file, load the outputs, then ContinueRun
void ContinueRun(Program& program);  // the run display and the replay loop until Escape or F9
void EndRun(Program& program);
void ChangeDisk(Program& program);
void ToggleFloppy(Program& program);

// One pass of the replay loop: the next record when the display is due, the chart when the plot
// is due; each flag cleared after its work.
void ScanStep(Program& program);

}  // namespace veltrane::core
