// SPDX-License-Identifier: MIT
// The heat programmes of a live rig (Jobs/RandomHeat, SawTooth and HiLo): known steps of heater
// power for the energy balance to find. Each sets the power of the three heater outputs (72, 74
// and 75) as a part of their set power, by loading them with their set voltage times the square
// root of that part, held within the converters' -10..+10 V; the other outputs keep their set
// voltages.
//   RandomHeat  every RandomHeatSeconds a new random level, 0.25 to 1.75 in steps of 0.25, never
//               the level before (idle while RandomHeatSeconds is 0 or less); it takes precedence.
//   SawTooth    up from 0.5 to 1.5 over BalanceTime seconds, down again over the next, and so on.
//   HiLo        1.5 for BalanceTime seconds, then 0.5 for as long, and so on.
// Times count on the run clock from the step at which the programme took over. When none is on
// any longer, or the run ends, the outputs are loaded with their set voltages again.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program.h"

namespace veltrane::core {

// "hilo", "sawtooth", "random" ("none"), as the run log names them.
std::string_view HeatProgrammeName(HeatProgramme programme);

// The programme that drives the heaters under these settings.
HeatProgramme ActiveHeatProgramme(const settings::RunSettings& settings);

// The part of the set power the programme gives `seconds` after it took over (SawTooth, HiLo; 1
// for the others and for a BalanceTime of 0).
double ProgrammePowerFactor(HeatProgramme programme, std::int32_t seconds,
                            std::int16_t balance_time);

// At a step of the run clock: the active programme's level loaded when it changes.
void RunHeatProgramme(Program& program, std::int32_t elapsed);
// After a heat programme switch or at the end of a run: the set voltages loaded again when a
// programme had driven the heaters and none does now (`run_ended`: whatever is on).
void RestoreSetVoltages(Program& program, bool run_ended);

}  // namespace veltrane::core
