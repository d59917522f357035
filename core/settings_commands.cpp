#include "core/settings_commands.h"

#include "core/heat_programmes.h"
#include "dialogs/entry_dialogs.h"
#include "platform/runtime/integer_conversion.h"
#include "platform/ui/line_input.h"
#include "platform/ui/toolkit.h"
#include "records/plot_history_file.h"
#include "records/scan_computations.h"

namespace veltrane::core {

namespace {

constexpr const char* kFastGasFileName = "B:FG";

ui::LineInput LineInputOf(Program& program) {
  return ui::LineInput(program.machine.Screen(), program.machine);
}

}  // namespace

void AskSettingNumber(Program& program, std::string_view prompt,
                      std::int16_t settings::RunSettings::*field) {
  const auto number = dialogs::EnterNumber(program.machine.Ui(), prompt);
  if (number) program.settings.*field = runtime::RoundToInt16(*number);
}

void ToggleRandomHeat(Program& program) {
  settings::RunSettings& settings = program.settings;
  if (settings.RandomHeatOn != 0) {
    settings.RandomHeatOn = 0;
    settings.RandomHeatSeconds = 0;
    RestoreSetVoltages(program, false);
    return;
  }
  settings.RandomHeatOn = 1;
  const auto number = dialogs::EnterNumber(program.machine.Ui(), "Power Change-Seconds");
  if (number) settings.RandomHeatSeconds = runtime::RoundToInt32(*number);
}

void ResetJouleSum(Program& program) {
  program.channels.History.At(channels::kJouleSumChannel, 0) = 0.0F;
}

void AdjustRefrigeratorPower(Program& program) {
  const auto number = dialogs::EnterNumber(program.machine.Ui(), "Refrigerator Power");
  if (number) program.settings.RefrigPwr = *number;
}

void ToggleSawTooth(Program& program) {
  settings::Toggle(program.settings.SawToothOn);
  program.settings.HiLoOn = 0;
  RestoreSetVoltages(program, false);
}

void ToggleHiLo(Program& program) {
  settings::Toggle(program.settings.HiLoOn);
  program.settings.SawToothOn = 0;
  RestoreSetVoltages(program, false);
}

void ReadComment(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.Locate(10, 1);
  screen.Write("Enter Comment ");
  screen.EndLine();
  program.settings.CommentText = LineInputOf(program).InputText("");
}

void ToggleFastGas(Program& program) {
  files::FileNumbers& files = program.machine.Files();
  if (program.settings.FastGasOn != 0) {
    files.Close(kFastGasFileNumber);
    program.settings.FastGasOn = 0;
    return;
  }
  files.OpenOutput(kFastGasFileNumber, kFastGasFileName);
  program.settings.FastGasOn = 1;
  program.machine.Screen().Locate(10, 1);
  const auto numbers = LineInputOf(program).InputIntegers("Enter Three Variables to Track", 3);
  for (std::size_t i = 0; i < program.settings.TrackedVariables.size(); ++i) {
    program.settings.TrackedVariables[i] = numbers.at(i);
  }
}

void SaveValueHistoryCommand(Program& program) {
  records::SaveValueHistory(program.channels.History, program.machine.Files());
}

void RestoreValueHistoryCommand(Program& program) {
  records::RestoreValueHistory(program.channels.History, program.machine.Files());
}

}  // namespace veltrane::core
