// SPDX-License-Identifier: MIT
#include "core/board_commands.h"

#include <algorithm>

#include "board/dac.h"
#include "board/gas.h"
#include "channels/layout/channel_layout.h"
#include "core/command_notices.h"
#include "core/run_log_events.h"
#include "platform/frontend/event.h"
#include "platform/ui/line_input.h"

namespace veltrane::core {

namespace {

constexpr int kGasChannel = 70;
// After a tracking run that gave no pulse the loop waits this long for a key (one clock tick), so
// that a rig already in the band is not polled as fast as the processor runs; a run that pulsed
// goes straight on, at the rate its pulse delays set.
constexpr double kGasPassPause = 1.0 / 18.2;

// Tracking runs until Escape or F9; a pass that was running when the key came finishes first.
void TrackGasUntilStopped(Program& program) {
  settings::RunSettings& settings = program.settings;
  machine::Machine& machine = program.machine;
  const ui::InPlace place(machine, ui::KeyPlace::GasTracking);
  machine.Status("Esc or F9 ends gas tracking");
  settings.StopRequested = 0;
  while (settings.StopRequested != 1) {
    if (board::TrackGas(program.board, machine, program.Board(), settings.GasValue) == 0) {
      machine.AwaitInput(kGasPassPause);
    }
    if (IsStopKey(machine.InKey())) settings.StopRequested = 1;
    machine.Step();
  }
}

}  // namespace

bool IsStopKey(const std::string& key) {
  return key == std::string(1, static_cast<char>(frontend::kEscape)) ||
         key == std::string{'\0', static_cast<char>(frontend::scan::kF9)};
}

void LoadOutputs(Program& program, const channels::ChannelTable& table) {
  board::LoadAllDacs(program.machine, program.Board(), table);
  for (int output = 0; output < channels::kOutputChannelCount; ++output) {
    program.output_counts[static_cast<std::size_t>(output)] =
        board::DacCountOfVolts(table[channels::kFirstOutputChannel + output].OffsetVolts);
  }
}

bool OutputsAllZero(const Program& program) {
  return std::all_of(program.output_counts.begin(), program.output_counts.end(),
                     [](std::int16_t count) { return count == 0; });
}

void AllDacLoad(Program& program) {
  LoadOutputs(program, program.channels.table);
  program.machine.Notice(OutputsLoadedText(program.channels.table));
}

void InvertCellCurrent(Program& program) {
  channels::ChannelTable& table = program.channels.table;
  for (const int channel :
       {channels::kCellCurrentOutputChannel, channels::kCellCurrentInverseOutputChannel}) {
    table[channel].OffsetVolts = -table[channel].OffsetVolts;
  }
  LoadOutputs(program, table);
  program.machine.Notice("cell current inverted; " + OutputsLoadedText(table));
}

void ResetGas(Program& program) {
  settings::RunSettings& settings = program.settings;
  machine::Machine& machine = program.machine;
  machine.Screen().SetMode(screen::Mode::Text43);
  TrackGasUntilStopped(program);
  machine.Screen().Locate(10, 1);
  settings.GasValue = ui::LineInput(machine.Screen(), machine).InputNumber("Enter Gas Value  ");
  program.channels.history.At(kGasChannel, 0) = settings.GasValue;
  program.board.GasPosition = settings.GasValue * board::kStepsPerGasUnit;
  LogRunEvent(program, recording::run_event::kGas,
              recording::Detail()
                  .Add("what", "reset")
                  .Add("gas_value", settings.GasValue)
                  .Add("position", program.board.GasPosition));
  machine.Notice("gas value " + NoticeNumber(settings.GasValue) + "; gas position " +
                 NoticeNumber(program.board.GasPosition) + " steps");
}

}  // namespace veltrane::core
