// SPDX-License-Identifier: MIT
#include "core/settings_commands.h"

#include "core/command_notices.h"
#include "core/heat_programmes.h"
#include "core/run_notices.h"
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

// "wrote LEV.DAT (15 912 numbers)".
std::string PlotHistoryNotice(const std::string& done) {
  const int numbers = channels::kDisplayedChannelCount * channels::kHistorySlots;
  const std::string digits = std::to_string(numbers);
  const std::string grouped = digits.size() > 3 ? digits.substr(0, digits.size() - 3) + " " +
                                                      digits.substr(digits.size() - 3)
                                                : digits;
  return done + " " + std::string(records::kPlotHistoryFileName) + " (" + grouped + " numbers)";
}

void NoticeHeatProgrammes(Program& program) {
  program.machine.Notice("SawTooth " + std::string(OnOff(program.settings.SawToothOn)) + ", HiLo " +
                         std::string(OnOff(program.settings.HiLoOn)));
}

}  // namespace

void AskSettingNumber(Program& program, std::string_view prompt, std::string_view name,
                      std::string_view unit, std::int16_t settings::RunSettings::*field) {
  const auto number = dialogs::EnterNumber(program.machine.Ui(), prompt);
  const auto stated = [&](std::int16_t value) {
    return std::string(name) + " " + std::to_string(value) + std::string(unit);
  };
  if (!number) {
    NoticeNotStored(program, stated(program.settings.*field) + " kept");
    return;
  }
  const std::int16_t value = runtime::RoundToInt16(*number);
  program.settings.*field = value;
  std::string notice = stated(value);
  if (value == 0 && field == &settings::RunSettings::DisplayInterval)
    notice += ": no record is read";
  if (value == 0 && field == &settings::RunSettings::PlotInterval)
    notice += ": the chart is not redrawn";
  program.machine.Notice(notice);
}

void ToggleRandomHeat(Program& program) {
  settings::RunSettings& settings = program.settings;
  if (settings.RandomHeatOn != 0) {
    settings.RandomHeatOn = 0;
    settings.RandomHeatSeconds = 0;
    RestoreSetVoltages(program, false);
    program.machine.Notice("random heat change off");
    return;
  }
  settings.RandomHeatOn = 1;
  const auto number = dialogs::EnterNumber(program.machine.Ui(), "Power Change-Seconds");
  if (number) settings.RandomHeatSeconds = runtime::RoundToInt32(*number);
  const std::string state =
      "random heat change on, every " + std::to_string(settings.RandomHeatSeconds) + " s";
  if (number) {
    program.machine.Notice(state);
  } else {
    NoticeNotStored(program, state);
  }
}

void ResetJouleSum(Program& program) {
  program.channels.history.At(channels::kJouleSumChannel, 0) = 0.0F;
  program.machine.Notice("joule sum reset");
}

void AdjustRefrigeratorPower(Program& program) {
  const auto number = dialogs::EnterNumber(program.machine.Ui(), "Refrigerator Power");
  if (!number) {
    NoticeNotStored(program,
                    "refrigerator power kept: " + NoticeNumber(program.settings.RefrigPwr));
    return;
  }
  program.settings.RefrigPwr = *number;
  program.machine.Notice("refrigerator power " + NoticeNumber(*number));
}

void ToggleSawTooth(Program& program) {
  settings::Toggle(program.settings.SawToothOn);
  program.settings.HiLoOn = 0;
  RestoreSetVoltages(program, false);
  NoticeHeatProgrammes(program);
}

void ToggleHiLo(Program& program) {
  settings::Toggle(program.settings.HiLoOn);
  program.settings.SawToothOn = 0;
  RestoreSetVoltages(program, false);
  NoticeHeatProgrammes(program);
}

void ReadComment(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.Locate(10, 1);
  screen.Write("Enter Comment ");
  screen.EndLine();
  program.settings.CommentText = LineInputOf(program).InputText("");
  program.machine.Notice("comment \"" + NoticeName(program.settings.CommentText) +
                         "\" (the next record read brings its own)");
}

void ToggleFastGas(Program& program) {
  files::FileNumbers& files = program.machine.Files();
  if (program.settings.FastGasOn != 0) {
    files.Close(kFastGasFileNumber);
    program.settings.FastGasOn = 0;
    program.machine.Notice(std::string(kFastGasFileName) + " closed");
    return;
  }
  files.OpenOutput(kFastGasFileNumber, kFastGasFileName);
  program.settings.FastGasOn = 1;
  program.machine.Screen().Locate(10, 1);
  const auto numbers = LineInputOf(program).InputIntegers("Enter Three Variables to Track", 3);
  for (std::size_t i = 0; i < program.settings.TrackedVariables.size(); ++i) {
    program.settings.TrackedVariables[i] = numbers.at(i);
  }
  const auto& tracked = program.settings.TrackedVariables;
  program.machine.Notice(std::string(kFastGasFileName) + " open; tracking " +
                         std::to_string(tracked[0]) + ", " + std::to_string(tracked[1]) + ", " +
                         std::to_string(tracked[2]));
}

void SaveValueHistoryCommand(Program& program) {
  records::SaveValueHistory(program.channels.history, program.machine.Files());
  program.machine.Notice(PlotHistoryNotice("wrote"));
}

void RestoreValueHistoryCommand(Program& program) {
  records::RestoreValueHistory(program.channels.history, program.machine.Files());
  program.machine.Notice(PlotHistoryNotice("read"));
}

}  // namespace veltrane::core
