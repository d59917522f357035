// SPDX-License-Identifier: MIT
#include "core/heat_programmes.h"

#include "channels/layout/channel_layout.h"
#include "core/board_commands.h"
#include "core/run_log_events.h"

namespace veltrane::core {

namespace {

// The heater outputs' voltages as loaded, for the run log.
void AddHeaterVolts(recording::Detail& detail, const channels::ChannelTable& table) {
  // The caller chooses the table: a level's event passes the scaled one, a restore the table of
  // set voltages.
  AddOutputVolts(detail, table,
                 {channels::kHeater1OutputChannel, channels::kHeater2OutputChannel,
                  channels::kHeater3OutputChannel});
}

}  // namespace

std::string_view HeatProgrammeName(heat::HeatProgramme programme) {
  switch (programme) {
    case heat::HeatProgramme::RandomHeat:
      return "random";
    case heat::HeatProgramme::SawTooth:
      return "sawtooth";
    case heat::HeatProgramme::HiLo:
      return "hilo";
    default:
      return "none";
  }
}

void RunHeatProgramme(Program& program, std::int32_t elapsed) {
  const std::optional<double> factor =
      heat::StepHeatProgramme(program.live.heat, program.settings, elapsed);
  // Read after the step, which is handed the state, so that the logged name belongs to the level
  // just returned.
  const heat::HeatProgramme programme = program.live.heat.programme;
  if (programme == heat::HeatProgramme::None) {
    // Reached at each step without a programme; it returns at once unless heaters were driven.
    RestoreSetVoltages(program, false);
    return;
  }
  if (!factor) return;
  // The level goes into a table of its own: program.channels.table has to keep the set voltages,
  // which RestoreSetVoltages loads later.
  const channels::ChannelTable table = heat::HeaterLoadTable(program.channels.table, *factor);
  LoadOutputs(program, table);
  recording::Detail detail;
  detail.Add("name", HeatProgrammeName(programme)).Add("state", "level");
  if (programme == heat::HeatProgramme::HiLo) detail.Add("level", *factor > 1.0 ? "high" : "low");
  detail.Add("power_part", *factor);
  AddHeaterVolts(detail, table);
  LogRunEvent(program, recording::run_event::kProgramme, std::move(detail));
}

void RestoreSetVoltages(Program& program, bool run_ended) {
  heat::HeatProgrammeState& state = program.live.heat;
  if (!state.heaters_driven) return;
  // A switch from one programme to another keeps the heaters driven; run_ended skips this test,
  // whatever the settings say.
  if (!run_ended && heat::ActiveHeatProgramme(program.settings) != heat::HeatProgramme::None)
    return;
  LoadOutputs(program, program.channels.table);
  recording::Detail detail;
  detail.Add("name", HeatProgrammeName(state.programme)).Add("state", "restored");
  detail.Add("power_part", 1.0);
  AddHeaterVolts(detail, program.channels.table);
  LogRunEvent(program, recording::run_event::kProgramme, std::move(detail));
  // Cleared after the load and the log entry: if either throws, the flag stays set and a later
  // call tries again. The name logged above also needs state.programme before its reset.
  state.heaters_driven = false;
  state.power_factor = 1.0;
  state.programme = heat::HeatProgramme::None;
}

}  // namespace veltrane::core
