// SPDX-License-Identifier: MIT
// The heat programmes at the rig: the level heat/ steps to, loaded into the heater outputs and
// told to the run log. When none is on any longer, or the run ends, the outputs are loaded with
// their set voltages again.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program.h"

namespace veltrane::core {

// "hilo", "sawtooth", "random" ("none"), as the run log names them.
std::string_view HeatProgrammeName(heat::HeatProgramme programme);

// At a step of the run clock: the active programme's level loaded when it changes.
void RunHeatProgramme(Program& program, std::int32_t elapsed);
// After a heat programme switch or at the end of a run: the set voltages loaded again when a
// programme had driven the heaters and none does now (`run_ended`: whatever is on).
void RestoreSetVoltages(Program& program, bool run_ended);

}  // namespace veltrane::core
