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
// Times count on the run clock from the step at which the programme took over. Free of the board,
// so the program at the rig and the data generator step the same programme.
#pragma once

#include <cstdint>
#include <optional>

#include "channels/channel_table.h"
#include "settings/run_settings.h"

namespace veltrane::heat {

enum class HeatProgramme { None, RandomHeat, SawTooth, HiLo };

// What a programme keeps from one run-clock step to the next.
struct HeatProgrammeState {
  HeatProgramme programme = HeatProgramme::None;
  std::int32_t programme_start = 0;  // the run clock at which it took over the heaters
  double power_factor = 1.0;         // the heaters' power as a part of their set power
  bool heaters_driven = false;       // the heater outputs carry a programme's level
  std::uint64_t random_state = 0x5EED5EEDULL;
};

// The programme that drives the heaters under these settings.
HeatProgramme ActiveHeatProgramme(const settings::RunSettings& settings);

// The part of the set power the programme gives `seconds` after it took over (SawTooth, HiLo; 1
// for the others and for a BalanceTime of 0).
double ProgrammePowerFactor(HeatProgramme programme, std::int32_t seconds,
                            std::int16_t balance_time);

// At a step of the run clock while a programme is active: the part of the set power to load now,
// when it differs from what the heaters carry (the state then takes it as loaded); nothing when
// the heaters stay as they are or no programme is active.
std::optional<double> StepHeatProgramme(HeatProgrammeState& state,
                                        const settings::RunSettings& settings,
                                        std::int32_t elapsed);

// The channel table whose output set voltages load the heaters at `power_factor` of their set
// power, the other outputs at their set voltages.
channels::ChannelTable HeaterLoadTable(const channels::ChannelTable& table, double power_factor);

}  // namespace veltrane::heat
