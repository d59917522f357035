// SPDX-License-Identifier: MIT
#include "core/live_tasks.h"

#include "board/converter_scan.h"
#include "board/gas.h"
#include "channels/layout/channel_layout.h"
#include "core/heat_programmes.h"
#include "core/run_log_events.h"
#include "core/settings_commands.h"
#include "platform/format/number_text.h"
#include "records/scan_computations.h"
#include "replay/due_flags.h"

namespace veltrane::core {

namespace {

// The event is written after the pass, so that position and gas_value are those it left behind; a
// pass without pulses is not logged.
void TrackGasStep(Program& program) {
  settings::RunSettings& settings = program.settings;
  const board::GasPass pass = board::TrackGasPass(program.board, program.machine, program.Board(),
                                                  settings.GasValue, settings.AutoTrackOn != 0);
  if (pass.pulses == 0) return;
  LogRunEvent(program, recording::run_event::kGas,
              recording::Detail()
                  .Add("what", "burst")
                  .Add("pulses", pass.pulses)
                  .Add("reading", int{pass.reading})
                  .Add("position", program.board.GasPosition)
                  .Add("gas_value", settings.GasValue));
}

std::string TrackedValue(Program& program, int channel) {
  if (channel >= 0 && channel < channels::kConverterInputCount) {
    // At least one reading, so that a setting of 0 or less still gives MeanCount a divisor of 1.
    const int reads = std::max<int>(program.settings.SamplesToAverage, 1);
    std::int64_t sum = 0;
    for (int read = 0; read < reads; ++read) {
      sum += program.Board().ReadInput(static_cast<std::int16_t>(channel));
    }
    const float count = board::MeanCount(sum, reads);
    return format::NumberText(records::EngineeringValue(count, program.channels.table[channel]));
  }
  // Inputs have returned above, so this takes the computed channels; history slot 0 is the newest
  // value.
  if (channel >= 0 && channel < channels::kDisplayedChannelCount)
    return format::NumberText(program.channels.history.At(channel, 0));
  return "";
}

void WriteFastGasLine(Program& program) {
  files::FileNumbers& files = program.machine.Files();
  // Without an open file the line is dropped before any input is read for it.
  if (!files.IsOpen(kFastGasFileNumber)) return;
  files.Output(kFastGasFileNumber).Write(FastGasLine(program) + "\r\n");
  files.Output(kFastGasFileNumber).Flush();
}

}  // namespace

std::string FastGasLine(Program& program) {
  std::string line =
      program.machine.Clock().TimeText() + "," + std::to_string(program.settings.ElapsedSeconds);
  // The comma goes in before the value is known, so an unknown channel leaves an empty field and
  // later columns keep their place.
  for (const std::int16_t channel : program.settings.TrackedVariables)
    line += "," + TrackedValue(program, channel);
  return line;
}

void RunLiveTasks(Program& program) {
  if (!program.recording.Enabled()) return;
  const settings::RunSettings& settings = program.settings;
  const std::int32_t elapsed = settings.ElapsedSeconds;
  if (program.live.last_clock == elapsed) return;
  // Set before the tasks run: a task that throws is not repeated at this clock value, and several
  // calls at 70 s do the work once.
  program.live.last_clock = elapsed;
  RunHeatProgramme(program, elapsed);
  if (!replay::PeriodReached(elapsed, settings.GasInterval)) return;
  // Tracking comes first, so the line's readings are taken after its pulses.
  if (settings.GasOn != 0) TrackGasStep(program);
  if (settings.FastGasOn != 0) WriteFastGasLine(program);
}

}  // namespace veltrane::core
