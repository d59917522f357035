#include "core/dispatch.h"

#include <functional>
#include <map>
#include <string>

#include "channels/channel_setup_dialog.h"
#include "channels/output_channel_dialog.h"
#include "core/board_commands.h"
#include "core/constants_commands.h"
#include "core/menu_bar.h"
#include "core/print_command.h"
#include "core/run_control.h"
#include "core/settings_commands.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/toolkit.h"
#include "settings/color_names.h"

namespace veltrane::core {

namespace {

using Command = std::function<void(Program&)>;

// Switch commands flip one field of the settings.
Command Switch(std::int16_t settings::RunSettings::*field) {
  return [field](Program& program) { settings::Toggle(program.settings.*field); };
}

const std::map<std::pair<int, int>, Command>& Commands() {
  static const std::map<std::pair<int, int>, Command> commands = {
      {{1, 1}, ContinueRun},
      {{1, 3}, StartRun},
      {{1, 4}, EndRun},
      {{1, 5}, ChangeDisk},
      {{1, 10}, [](Program& program) { program.settings.ExitRequested = -1; }},
      {{2, 1}, SaveConstants},
      {{2, 2},
       [](Program& program) {
         channels::EditChannelSetup(program.machine.Ui(), program.channels.Table,
                                    settings::kColorNames);
       }},
      {{2, 3}, GetConstants},
      {{2, 4}, NameSetupFile},
      {{2, 5}, SaveValueHistoryCommand},
      {{2, 6}, RestoreValueHistoryCommand},
      {{3, 1}, ToggleRandomHeat},
      {{3, 2}, ComputeConstantsMatrix},
      {{3, 3}, PrintMuxLabels},
      {{3, 4}, ResetJouleSum},
      {{3, 5}, [](Program& program) { program.settings.MonitorMode = 0; }},
      {{3, 6}, InvertCellCurrent},
      {{3, 7}, AdjustRefrigeratorPower},
      {{3, 8}, ResetJouleSum},
      {{3, 9}, ResetGas},
      {{3, 10}, ToggleSawTooth},
      {{3, 11}, ToggleHiLo},
      {{4, 1}, Switch(&settings::RunSettings::LptOn)},
      {{4, 2}, ToggleFloppy},
      {{4, 3}, Switch(&settings::RunSettings::DisplayOn)},
      {{4, 4}, Switch(&settings::RunSettings::PlotOn)},
      {{4, 5}, ReadComment},
      {{4, 6}, Switch(&settings::RunSettings::GasOn)},
      {{4, 7}, Switch(&settings::RunSettings::AutoTrackOn)},
      {{4, 8}, ToggleFastGas},
      {{6, 1},
       [](Program& program) {
         channels::EditOutputChannel(program.machine.Ui(), program.channels.Table);
       }},
      {{6, 2}, AllDacLoad},
      {{7, 1}, [](Program& program) { AskWorkSetNumber(program, 1); }},
      {{7, 2}, [](Program& program) { AskWorkSetNumber(program, 2); }},
      {{7, 3}, [](Program& program) { AskWorkSetNumber(program, 3); }},
      {{7, 4}, [](Program& program) { AskWorkSetNumber(program, 4); }},
      {{7, 5}, [](Program& program) { AskWorkSetNumber(program, 5); }},
      {{7, 6}, [](Program& program) { AskWorkSetNumber(program, 6); }},
      {{7, 7}, [](Program& program) { AskWorkSetNumber(program, 7); }},
  };
  return commands;
}

void ShowError(Program& program, const runtime::RuntimeError& error) {
  program.machine.Ui().UiAlertBox(ui::AlertStyle::Centred, std::string(error.Message()), 10, 10, 12,
                                  70, "OK", "", "");
}

}  // namespace

void RunCommand(Program& program, int menu, int item) {
  const auto found = Commands().find({menu, item});
  if (found != Commands().end()) found->second(program);
}

void DispatchCommand(Program& program) {
  ui::Toolkit& ui = program.machine.Ui();
  const int menu = ui.UiMenuChoice(0);
  const int item = ui.UiMenuChoice(1);
  try {
    RunCommand(program, menu, item);
  } catch (const runtime::RuntimeError& error) {
    ShowError(program, error);
  }
  FinishCommand(program);
}

}  // namespace veltrane::core
