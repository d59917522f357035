// SPDX-License-Identifier: MIT
#include "core/heat_programmes.h"

#include "board/dac.h"

namespace veltrane::core {

void RunHeatProgramme(Program& program, std::int32_t elapsed) {
  const std::optional<double> factor =
      heat::StepHeatProgramme(program.live.heat, program.settings, elapsed);
  if (program.live.heat.programme == heat::HeatProgramme::None) {
    RestoreSetVoltages(program, false);
    return;
  }
  if (factor)
    board::LoadAllDacs(program.machine, program.Board(),
                       heat::HeaterLoadTable(program.channels.table, *factor));
}

void RestoreSetVoltages(Program& program, bool run_ended) {
  heat::HeatProgrammeState& state = program.live.heat;
  if (!state.heaters_driven) return;
  if (!run_ended && heat::ActiveHeatProgramme(program.settings) != heat::HeatProgramme::None)
    return;
  board::LoadAllDacs(program.machine, program.Board(), program.channels.table);
  state.heaters_driven = false;
  state.power_factor = 1.0;
  state.programme = heat::HeatProgramme::None;
}

}  // namespace veltrane::core
