// SPDX-License-Identifier: MIT
#include "core/menu_table.h"

#include <algorithm>
#include <cstdint>

#include "channels/dialogs/channel_setup_dialog.h"
#include "channels/dialogs/output_channel_dialog.h"
#include "core/board_commands.h"
#include "core/command_notices.h"
#include "core/constants_commands.h"
#include "core/menu_definition.h"
#include "core/print_command.h"
#include "core/run_control.h"
#include "core/run_log_events.h"
#include "core/settings_commands.h"
#include "settings/color_names.h"

namespace veltrane::core {

namespace {

using Settings = settings::RunSettings;

// A label's value: the number a setting holds.
template <typename Number>
LabelValue Shown(Number Settings::*field) {
  // The closure keeps the pointer to the field and not its value. The table is built once, yet
  // each composing of a label reads the settings it is given, so that a row shows the present
  // number: with SamplesToAverage at 5 the label ends in " 5".
  return [field](const Settings& settings) { return LabelNumber(settings.*field); };
}

// Switch commands flip one field of the settings and say how it stands: "Lpt on". The gas
// switches are logged too, as `gas` with `what` (the log's name of the switch).
MenuCommand Switch(const char* name, std::int16_t Settings::*field, const char* logged = nullptr) {
  // The closure holds the bare pointers name and logged for as long as the table lives, so both
  // have to be string literals or otherwise outlast it.
  return [name, field, logged](Program& program) {
    // Flipped first, because the log entry and the notice below both read the field again to tell
    // its new state.
    settings::Toggle(program.settings.*field);
    if (logged != nullptr) {
      LogRunEvent(program, recording::run_event::kGas,
                  recording::Detail()
                      .Add("what", logged)
                      .Add("state", LoggedState(program.settings.*field)));
    }
    program.machine.Notice(std::string(name) + " " + std::string(OnOff(program.settings.*field)));
  };
}

// The WorkSet commands ask for a whole number with their prompt and store it in their field.
MenuCommand Ask(const char* prompt, const char* name, const char* unit,
                std::int16_t Settings::*field) {
  // Captures by value: the parameters are gone when the command runs, so a capture by reference
  // would dangle. The pointers copied must outlast the table, as the literals in the rows do.
  return [=](Program& program) { AskSettingNumber(program, prompt, name, unit, field); };
}

// A menu's title: choosing it opens the menu.
MenuEntry Title(int menu, const char* label) { return {{menu, 0}, label, {}, 1, {}}; }

// An item the bar offers with nothing behind it: its choice runs the command tail and says so.
MenuEntry NothingBehind(MenuPlace place, const char* label, const char* name) {
  // Unlike a title, this row has a command, so RunCommand runs it and the operator gets a notice
  // instead of silence.
  return {place, label, {}, 1, [name](Program& program) {
            program.machine.Notice(std::string(name) + " does nothing in this program");
          }};
}

// The setup dialogs change rows of the table; what they changed is said.
void ModifyConstants(Program& program) {
  // A full copy, taken before the dialog edits the table in place; without it
  // NoticeChannelsChanged would have nothing to compare with.
  const channels::ChannelTable before = program.channels.table;
  channels::EditChannelSetup(program.machine.Ui(), program.channels.table, settings::kColorNames);
  // The last two arguments are the first channel and the end of the range, not a count.
  NoticeChannelsChanged(program, before, 0, channels::kDisplayedChannelCount);
}

// Works like ModifyConstants on the output channels. The dialog is handed just the toolkit and the
// table, so new values stay in the table; loading the outputs is a command of its own, AllDacLoad.
void DacChannelSetup(Program& program) {
  const channels::ChannelTable before = program.channels.table;
  channels::EditOutputChannel(program.machine.Ui(), program.channels.table);
  NoticeChannelsChanged(program, before, channels::kFirstOutputChannel,
                        channels::kFirstOutputChannel + channels::kOutputChannelCount);
}

void MonoMonitorSet(Program& program) {
  // Just the setting changes here; the command itself neither rebuilds the menu bar nor redraws.
  program.settings.MonitorMode = 0;
  program.machine.Notice("monochrome monitor from now on (no command sets colour back)");
}

// Each row gives place, label, value, access position and command. The value is joined directly to
// the label, so the blanks that pad a label put the values in a column. The access position counts
// from 1: 2 in "eXit" is the X, 4 in "SawTooth" the T. Item numbers may have gaps, as in Run after
// 1 and after 5, since a choice is found by its place and not by its index; a place used twice
// would make the later row unreachable.
std::vector<MenuEntry> MakeMenuTable() {
  // The eXit row just sets ExitRequested to -1. MainLoop tests it after its next machine.Step, so
  // choices still pending are dispatched first and one more tick can run before Shutdown.
  return {
      Title(kRunMenu, "Run"),
      {{kRunMenu, 1}, "Continue               ", {}, 1, ContinueRun},
      {{kRunMenu, 3}, "Start Run              ", {}, 1, StartRun},
      {{kRunMenu, 4}, "End Run                ", {}, 1, EndRun},
      {{kRunMenu, 5}, "Change DisK            ", {}, 8, ChangeDisk},
      {{kRunMenu, 10},
       "eXit                  ",
       {},
       2,
       [](Program& program) { program.settings.ExitRequested = -1; }},
      Title(kChannelsMenu, "Channels"),
      {kSaveConstantsItem, "SaveConstants          ", {}, 1, SaveConstants},
      {kModifyConstantsItem, "ModifyConstants        ", {}, 1, ModifyConstants},
      {{kChannelsMenu, 3}, "GetConstants           ", {}, 1, GetConstants},
      {{kChannelsMenu, 4}, "NameSetupFile          ", {}, 1, NameSetupFile},
      {{kChannelsMenu, 5}, "PlotDataSave           ", {}, 1, SaveValueHistoryCommand},
      {{kChannelsMenu, 6}, "RestorePlotData        ", {}, 1, RestoreValueHistoryCommand},
      Title(kJobsMenu, "Jobs"),
      {{kJobsMenu, 1},
       "RandomHeatChange-Secs  ",
       Shown(&Settings::RandomHeatSeconds),
       1,
       ToggleRandomHeat},
      {{kJobsMenu, 2}, "ComputeConstantsMatrix ", {}, 1, ComputeConstantsMatrix},
      {{kJobsMenu, 3}, "PrintMuxLabels         ", {}, 1, PrintMuxLabels},
      {{kJobsMenu, 4}, "StartEnergyBalance     ", {}, 1, ResetJouleSum},
      {{kJobsMenu, 5}, "MonoMonitorSet         ", {}, 1, MonoMonitorSet},
      {{kJobsMenu, 6}, "InvertCellCurrent      ", {}, 1, InvertCellCurrent},
      {{kJobsMenu, 7}, "Adjust PowerOutOfCal   ", {}, 1, AdjustRefrigeratorPower},
      {{kJobsMenu, 8}, "JouleSumReset          ", {}, 1, ResetJouleSum},
      {{kJobsMenu, 9}, "GasReset               ", {}, 1, ResetGas},
      {{kJobsMenu, 10}, "SawTooth              ", Shown(&Settings::SawToothOn), 4, ToggleSawTooth},
      {{kJobsMenu, 11}, "HiLo                  ", Shown(&Settings::HiLoOn), 1, ToggleHiLo},
      Title(kOutputMenu, "Output"),
      {{kOutputMenu, 1},
       "Lpt On/Off      ",
       Shown(&Settings::LptOn),
       1,
       Switch("Lpt", &Settings::LptOn)},
      {{kOutputMenu, 2},
       "Floppy On/Off = ",
       [](const Settings& settings) { return settings.DataFileName; },
       1,
       ToggleFloppy},
      {{kOutputMenu, 3},
       "Display On/Off  ",
       Shown(&Settings::DisplayOn),
       1,
       Switch("Display", &Settings::DisplayOn)},
      {{kOutputMenu, 4},
       "Plot On/Off     ",
       Shown(&Settings::PlotOn),
       1,
       Switch("Plot", &Settings::PlotOn)},
      {{kOutputMenu, 5}, "EnterComment    ", {}, 1, ReadComment},
      {{kOutputMenu, 6},
       "Gas On/Off      ",
       Shown(&Settings::GasOn),
       1,
       Switch("Gas", &Settings::GasOn, "gas")},
      {{kOutputMenu, 7},
       "AutoTrack On/Off",
       Shown(&Settings::AutoTrackOn),
       1,
       Switch("AutoTrack", &Settings::AutoTrackOn, "autotrack")},
      {{kOutputMenu, 8}, "WriteFastGas    ", {}, 1, ToggleFastGas},
      Title(kAnalyzeMenu, "Analyze                "),
      NothingBehind({kAnalyzeMenu, 1}, "PlotChannel            ", "PlotChannel"),
      Title(kSetDacMenu, "SetDAC"),
      {{kSetDacMenu, 1}, "DACChannelSetup        ", {}, 1, DacChannelSetup},
      {{kSetDacMenu, 2}, "AllDACLoad             ", {}, 1, AllDacLoad},
      NothingBehind({kSetDacMenu, 3}, "SingleDACLoad-NotWorking ", "SingleDACLoad"),
      Title(kWorkSetMenu, "WorkSet"),
      {{kWorkSetMenu, 1},
       "NumberOfSamplesToAverage ",
       Shown(&Settings::SamplesToAverage),
       1,
       Ask("NumberOfSamples", "samples to average", "", &Settings::SamplesToAverage)},
      {{kWorkSetMenu, 2},
       "DisplayIntervalSet       ",
       Shown(&Settings::DisplayInterval),
       1,
       Ask("Display Interval-Seconds", "display interval", " s", &Settings::DisplayInterval)},
      {{kWorkSetMenu, 3},
       "PlotIntervalSet          ",
       Shown(&Settings::PlotInterval),
       1,
       Ask("Plot Interval-Seconds", "plot interval", " s", &Settings::PlotInterval)},
      {{kWorkSetMenu, 4},
       "WriteDiskIntervalSet     ",
       Shown(&Settings::DiskWriteInterval),
       1,
       Ask("Disk Write Interval-Seconds", "disk write interval", " s",
           &Settings::DiskWriteInterval)},
      {{kWorkSetMenu, 5},
       "LptIntervalSet           ",
       Shown(&Settings::LptInterval),
       1,
       Ask("Lpt Print Interval-Seconds", "Lpt print interval", " s", &Settings::LptInterval)},
      {{kWorkSetMenu, 6},
       "CellBalanceTimeSet       ",
       Shown(&Settings::BalanceTime),
       1,
       Ask("Balance Time-Seconds", "cell balance time", " s", &Settings::BalanceTime)},
      {{kWorkSetMenu, 7},
       "GasIntervalSet           ",
       Shown(&Settings::GasInterval),
       1,
       Ask("GasInterval-Seconds", "gas interval", " s", &Settings::GasInterval)},
  };
}

}  // namespace

const std::vector<MenuEntry>& MenuTable() {
  // Built at the first call and kept unchanged to the end of the program, so that pointers into it
  // from FindMenuEntry stay valid.
  static const std::vector<MenuEntry> table = MakeMenuTable();
  return table;
}

const MenuEntry* FindMenuEntry(MenuPlace place) {
  const std::vector<MenuEntry>& table = MenuTable();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [place](const MenuEntry& entry) { return entry.place == place; });
  // The address of the row itself inside the static table, not of a copy; callers must test for
  // nullptr, as RunCommand does.
  return found == table.end() ? nullptr : &*found;
}

}  // namespace veltrane::core
