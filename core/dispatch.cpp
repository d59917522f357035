#include "core/dispatch.h"

#include <functional>
#include <map>
#include <new>
#include <string>

#include "channels/channel_setup_dialog.h"
#include "channels/output_channel_dialog.h"
#include "core/board_commands.h"
#include "core/constants_commands.h"
#include "core/menu_bar.h"
#include "core/print_command.h"
#include "core/run_control.h"
#include "core/settings_commands.h"
#include "platform/frontend/front_end.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

using Command = std::function<void(Program&)>;

// Switch commands flip one field of the settings.
Command Switch(std::int16_t RunSettings::*field) {
  return [field](Program& program) { Toggle(program.settings.*field); };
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
         channels::EditChannelSetup(program.machine.Ui(), program.channels.Table, kColorNames);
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
      {{4, 1}, Switch(&RunSettings::LptOn)},
      {{4, 2}, ToggleFloppy},
      {{4, 3}, Switch(&RunSettings::DisplayOn)},
      {{4, 4}, Switch(&RunSettings::PlotOn)},
      {{4, 5}, ReadComment},
      {{4, 6}, Switch(&RunSettings::GasOn)},
      {{4, 7}, Switch(&RunSettings::AutoTrackOn)},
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

// The runtime's own errors show its text alone, as the old program did; a refusal of ours names
// the file it is about on a line of its own. Anything else escaping a command says what it is.
std::string AlertText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const runtime::RuntimeError& error) {
    if (error.Code() == runtime::ErrorCode::Refused && !error.File().empty())
      return error.File() + "|" + std::string(error.Message());
    return std::string(error.Message());
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Internal error";
  }
}

}  // namespace

void RunCommand(Program& program, int menu, int item) {
  const auto found = Commands().find({menu, item});
  if (found != Commands().end()) found->second(program);
}

void RunReportingFailure(Program& program, const std::function<void()>& step) {
  try {
    step();
  } catch (const frontend::InputEnded&) {
    throw;
  } catch (...) {
    // One row of text, or two when a refusal names its file; the rule and the button below.
    const std::string text = AlertText(std::current_exception());
    const int bottom = text.find('|') == std::string::npos ? 12 : 13;
    program.machine.Ui().UiAlertBox(ui::AlertStyle::Centred, text, 10, 10, bottom, 70, "OK", "",
                                    "");
  }
}

void DispatchCommand(Program& program) {
  ui::Toolkit& ui = program.machine.Ui();
  const int menu = ui.UiMenuChoice(0);
  const int item = ui.UiMenuChoice(1);
  RunReportingFailure(program, [&] { RunCommand(program, menu, item); });
  FinishCommand(program);
}

}  // namespace veltrane::core
