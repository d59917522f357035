// SPDX-License-Identifier: MIT
#include "core/settings_commands.h"

#include <optional>

#include "core/command_notices.h"
#include "core/heat_programmes.h"
#include "core/run_log_events.h"
#include "core/run_notices.h"
#include "dialogs/entry_dialogs.h"
#include "platform/runtime/integer_conversion.h"
#include "platform/runtime/runtime_error.h"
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
  // Splits off the last three digits once: "15912" becomes "15" and "912". A count of seven digits
  // or more would still get a single space.
  const std::string digits = std::to_string(numbers);
  const std::string grouped = digits.size() > 3 ? digits.substr(0, digits.size() - 3) + " " +
                                                      digits.substr(digits.size() - 3)
                                                : digits;
  return done + " " + std::string(records::kPlotHistoryFileName) + " (" + grouped + " numbers)";
}

// "Overflow: the display interval must lie within -32768 to 32767; display interval 60 s kept":
// the runtime's word, then which setting and what became of it.
[[noreturn]] void RefuseSetting(std::string_view name, std::string_view bounds,
                                const std::string& outcome) {
  // Throws in place of returning, so no caller goes on to store the value. `outcome` is shown as a
  // fact: the setting must already be in the state it describes when this is called.
  throw runtime::RuntimeError(runtime::ErrorCode::Overflow, {}, 0,
                              std::string(runtime::MessageOf(runtime::ErrorCode::Overflow)) +
                                  ": the " + std::string(name) + " must lie within " +
                                  std::string(bounds) + "; " + outcome);
}

void NoticeHeatProgrammes(Program& program) {
  // Names both programmes, because switching one can switch off the other.
  program.machine.Notice("SawTooth " + std::string(OnOff(program.settings.SawToothOn)) + ", HiLo " +
                         std::string(OnOff(program.settings.HiLoOn)));
}

// A heat programme switched: "programme name=hilo;state=on" (and what else it took over).
void LogProgrammeSwitch(Program& program, heat::HeatProgramme programme,
                        std::int16_t switch_field) {
  // The detail reads the period or balance time from the settings, so the new values must be
  // stored before this is called. They are added only when a programme is switched on; an off
  // event carries just the name and state.
  recording::Detail detail;
  detail.Add("name", HeatProgrammeName(programme)).Add("state", LoggedState(switch_field));
  if (programme == heat::HeatProgramme::RandomHeat && switch_field != 0)
    detail.Add("seconds", std::int64_t{program.settings.RandomHeatSeconds});
  if (programme != heat::HeatProgramme::RandomHeat && switch_field != 0)
    detail.Add("balance_time", int{program.settings.BalanceTime});
  LogRunEvent(program, recording::run_event::kProgramme, std::move(detail));
}

// SawTooth and HiLo exclude each other: the one switched is logged, and the other when it was on.
void ToggleExclusive(Program& program, std::int16_t settings::RunSettings::*toggled,
                     heat::HeatProgramme toggled_programme,
                     std::int16_t settings::RunSettings::*other,
                     heat::HeatProgramme other_programme) {
  // The switches come in as pointers to members, so that SawTooth and HiLo share this one sequence
  // with the roles exchanged.
  settings::RunSettings& settings = program.settings;
  settings::Toggle(settings.*toggled);
  // Has to be read before the next line clears it. With HiLo on, switching SawTooth on logs HiLo
  // off and then SawTooth on; with HiLo already off, only SawTooth is logged.
  const bool other_was_on = settings.*other != 0;
  settings.*other = 0;
  if (other_was_on) LogProgrammeSwitch(program, other_programme, 0);
  LogProgrammeSwitch(program, toggled_programme, settings.*toggled);
  // Comes after both switches have their final state.
  RestoreSetVoltages(program, false);
  NoticeHeatProgrammes(program);
}

}  // namespace

void AskSettingNumber(Program& program, std::string_view prompt, std::string_view name,
                      std::string_view unit, std::int16_t settings::RunSettings::*field) {
  // Words the setting the same way whether it is changed or kept: "display interval", 60 and " s"
  // give "display interval 60 s". The unit must bring its own leading space.
  const auto stated = [&](std::int16_t value) {
    return std::string(name) + " " + std::to_string(value) + std::string(unit);
  };
  // A reply beyond what a number can hold (1e40) overflows as the rounding does.
  std::optional<float> number;
  // The 0 is never stored by mistake: a cancelled prompt returns before `value` is used.
  std::int16_t value = 0;
  try {
    number = dialogs::EnterNumber(program.machine.Ui(), prompt);
    if (number) value = runtime::RoundToInt16(*number);
  } catch (const runtime::RuntimeError& error) {
    // Only an overflow is reworded; other errors go on to the caller unchanged.
    if (error.Code() != runtime::ErrorCode::Overflow) throw;
    RefuseSetting(name, "-32768 to 32767", stated(program.settings.*field) + " kept");
  }
  if (!number) {
    NoticeNotStored(program, stated(program.settings.*field) + " kept");
    return;
  }
  // A display step that counts back never comes due.
  if (value < 0 && field == &settings::RunSettings::DisplayInterval)
    RefuseSetting(name, "0 to 32767", stated(program.settings.*field) + " kept");
  // The setting is written only here, after every refusal, so until then the old value is still
  // there for the "kept" texts. The sign was tested after rounding: -0.4 becomes 0 and is
  // accepted, with the notice that no record is read.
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
    // Switching off also forgets the period, so a later switching on does not start from the old
    // one.
    settings.RandomHeatOn = 0;
    settings.RandomHeatSeconds = 0;
    LogProgrammeSwitch(program, heat::HeatProgramme::RandomHeat, 0);
    RestoreSetVoltages(program, false);
    program.machine.Notice("random heat change off");
    return;
  }
  // The switch goes on before the question. A cancelled prompt therefore leaves random heat on
  // with the seconds already held, and the notice says so.
  settings.RandomHeatOn = 1;
  std::optional<float> number;
  try {
    number = dialogs::EnterNumber(program.machine.Ui(), "Power Change-Seconds");
    // Rounded to 32 bits, so the period may be longer than the 16-bit settings allow: 40000 s is
    // accepted.
    if (number) settings.RandomHeatSeconds = runtime::RoundToInt32(*number);
  } catch (const runtime::RuntimeError& error) {
    if (error.Code() != runtime::ErrorCode::Overflow) throw;
    // Undone before the refusal, which tells the user that the change stays off. The seconds are
    // untouched, because the error came before they were assigned.
    settings.RandomHeatOn = 0;
    RefuseSetting("power change period", "-2147483648 to 2147483647 s",
                  "random heat change stays off");
  }
  // Logged after the prompt, so that the event carries the period just entered.
  if (settings.RandomHeatOn != 0) LogProgrammeSwitch(program, heat::HeatProgramme::RandomHeat, 1);
  const std::string state =
      "random heat change on, every " + std::to_string(settings.RandomHeatSeconds) + " s";
  if (number) {
    program.machine.Notice(state);
  } else {
    NoticeNotStored(program, state);
  }
}

void ResetJouleSum(Program& program) {
  // A reference into slot 0 of the history, so clearing it below changes the table itself. Only
  // this newest value is reset; the older slots keep their sums.
  float& sum = program.channels.history.At(channels::kJouleSumChannel, 0);
  // Must come before the reset, or the log would hold 0 in place of the sum that was given up.
  LogRunEvent(program, recording::run_event::kJouleSumReset, recording::Detail().Add("sum", sum));
  sum = 0.0F;
  program.machine.Notice("joule sum reset");
}

void AdjustRefrigeratorPower(Program& program) {
  const auto number = dialogs::EnterNumber(program.machine.Ui(), "Refrigerator Power");
  if (!number) {
    NoticeNotStored(program,
                    "refrigerator power kept: " + NoticeNumber(program.settings.RefrigPwr));
    return;
  }
  // Logged before the new value is stored, while the setting still holds the old one.
  LogRunEvent(program, recording::run_event::kRefrigPower,
              recording::Detail().Add("old", program.settings.RefrigPwr).Add("new", *number));
  program.settings.RefrigPwr = *number;
  program.machine.Notice("refrigerator power " + NoticeNumber(*number));
}

void ToggleSawTooth(Program& program) {
  // ToggleHiLo makes the same call with the two pairs exchanged. Each switch must stay paired with
  // its own programme, or the log would name the wrong one.
  ToggleExclusive(program, &settings::RunSettings::SawToothOn, heat::HeatProgramme::SawTooth,
                  &settings::RunSettings::HiLoOn, heat::HeatProgramme::HiLo);
}

void ToggleHiLo(Program& program) {
  ToggleExclusive(program, &settings::RunSettings::HiLoOn, heat::HeatProgramme::HiLo,
                  &settings::RunSettings::SawToothOn, heat::HeatProgramme::SawTooth);
}

void ReadComment(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.Locate(10, 1);
  screen.Write("Enter Comment ");
  screen.EndLine();
  // The setting keeps the text as typed; only the copies for the log and the notice are turned
  // into UTF-8.
  program.settings.CommentText = LineInputOf(program).InputText("");
  LogRunEvent(program, recording::run_event::kComment,
              recording::Detail().Add("text", NoticeName(program.settings.CommentText)));
  program.machine.Notice("comment \"" + NoticeName(program.settings.CommentText) +
                         "\" (the next record read brings its own)");
}

void ToggleFastGas(Program& program) {
  files::FileNumbers& files = program.machine.Files();
  // The switch also tells whether the file number is in use, so closing the file and clearing the
  // switch belong together.
  if (program.settings.FastGasOn != 0) {
    files.Close(kFastGasFileNumber);
    program.settings.FastGasOn = 0;
    program.machine.Notice(std::string(kFastGasFileName) + " closed");
    return;
  }
  // Opened before the switch is set: if the opening throws, the switch still says off. Once the
  // file is open the switch is on even while the prompt waits, so the next toggle closes it.
  files.OpenOutput(kFastGasFileNumber, kFastGasFileName);
  program.settings.FastGasOn = 1;
  program.machine.Screen().Locate(10, 1);
  const auto numbers = LineInputOf(program).InputIntegers("Enter Three Variables to Track", 3);
  // The array's size, the 3 asked for and the three numbers in the notice must agree. at() throws
  // if fewer numbers came back than the array holds.
  for (std::size_t i = 0; i < program.settings.TrackedVariables.size(); ++i) {
    program.settings.TrackedVariables[i] = numbers.at(i);
  }
  const auto& tracked = program.settings.TrackedVariables;
  program.machine.Notice(std::string(kFastGasFileName) + " open; tracking " +
                         std::to_string(tracked[0]) + ", " + std::to_string(tracked[1]) + ", " +
                         std::to_string(tracked[2]));
}

void SaveValueHistoryCommand(Program& program) {
  // The notice follows the writing, so an error thrown on the way leaves no word of success.
  records::SaveValueHistory(program.channels.history, program.machine.Files());
  program.machine.Notice(PlotHistoryNotice("wrote"));
}

void RestoreValueHistoryCommand(Program& program) {
  // Reads into the history in use, so the values it held are replaced.
  records::RestoreValueHistory(program.channels.history, program.machine.Files());
  program.machine.Notice(PlotHistoryNotice("read"));
}

}  // namespace veltrane::core
