#include "core/run_control.h"

#include "board/dac.h"
#include "core/board_commands.h"
#include "dialogs/entry_dialogs.h"
#include "display/live_values.h"
#include "display/strip_chart.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/line_input.h"
#include "records/data_record.h"
#include "records/scan_computations.h"
#include "records/unpack_data_record.h"

namespace veltrane::core {

namespace {

void OpenDataFile(Program& program) {
  program.machine.Files().OpenRandom(kDataFileNumber, program.settings.DataFileName,
                                     records::kDataRecordLength);
}

void ShowRunDisplay(Program& program) {
  screen::Screen& screen = program.machine.Screen();
  screen.SetMode(screen::Mode::Text43);
  if (settings::IsColorMonitor(program.settings)) {
    screen.SetMode(screen::Mode::GraphicsColor);
    screen.SetForeground(7);
  } else {
    screen.SetMode(screen::Mode::GraphicsMono);
  }
}

void ShowMenuScreen(Program& program) { program.machine.Screen().SetMode(screen::Mode::Text25); }

void ReadNextRecord(Program& program) {
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    program.channels.Table[channel].CurrentReading = 0.0F;
  }
  records::DataRecordBytes bytes{};
  program.machine.Files().Random(kDataFileNumber).Read(program.settings.RecordNumber, bytes);
  ++program.settings.RecordNumber;
  program.machine.Step();
  records::UnpackDataRecord(records::DecodeDataRecord(bytes), program.settings, program.channels);
}

void ReplayLoop(Program& program) {
  machine::Machine& machine = program.machine;
  while (program.settings.StopRequested != 1) {
    machine.Step();
    const std::string key = machine.InKey();
    if (IsStopKey(key)) program.settings.StopRequested = 1;
    const bool due = program.settings.DisplayDue == 1 || program.settings.PlotDue == 1;
    ScanStep(program);
    // A pass with nothing to do waits for a key or the next tick instead of spinning.
    if (key.empty() && !due) machine.Idle();
  }
}

}  // namespace

void ScanStep(Program& program) {
  settings::RunSettings& settings = program.settings;
  machine::Machine& machine = program.machine;
  if (settings.DisplayDue == 1) {
    ReadNextRecord(program);
    machine.Step();
    records::ComputeScanValues(program.channels, program.scan, settings, machine.FrontEnd());
    machine.Step();
    display::ShowLiveValues(machine.Screen(), program.channels, settings);
    settings.DisplayDue = 0;
  }
  machine.Step();
  if (settings.PlotDue == 1) {
    display::DrawStripChart(machine.Screen(), program.channels, program.scan, settings,
                            machine.Clock());
    settings.PlotDue = 0;
  }
}

void StartRun(Program& program) {
  OpenDataFile(program);
  program.machine.Step();
  board::LoadAllDacs(program.machine, program.channels.Table);
  ContinueRun(program);
}

void ContinueRun(Program& program) {
  program.machine.Tick().Enable();
  ShowRunDisplay(program);
  program.settings.StopRequested = 0;
  try {
    display::ShowLiveValues(program.machine.Screen(), program.channels, program.settings);
    display::DrawStripChart(program.machine.Screen(), program.channels, program.scan,
                            program.settings, program.machine.Clock());
    ReplayLoop(program);
  } catch (const runtime::RuntimeError&) {
    // The alert that reports it belongs on the menu screen; the replay has stopped.
    program.settings.StopRequested = 1;
    ShowMenuScreen(program);
    throw;
  }
  ShowMenuScreen(program);
}

void EndRun(Program& program) {
  ShowMenuScreen(program);
  program.machine.Tick().Disable();
  program.machine.Files().Close(kDataFileNumber);
  program.settings.FloppyOn = 0;
}

void ChangeDisk(Program& program) {
  machine::Machine& machine = program.machine;
  ui::Toolkit& ui = machine.Ui();
  machine.Files().Close(kDataFileNumber);
  machine.Bell();
  // Row 42 exists only on the 43-row text screen; the command tail goes back to 25 rows.
  machine.Screen().SetMode(screen::Mode::Text43);
  for (;;) {
    std::string name;
    if (dialogs::EnterText(ui, "New File Name ", name) && !name.empty()) {
      program.settings.DataFileName = "A:" + name + ".DAT";
    }
    machine.Screen().Locate(42, 1);
    std::string confirmation;
    dialogs::EnterText(ui, "Enter Y if OK", confirmation);
    if (confirmation == "Y" || confirmation == "y") break;
  }
  ui::LineInput(machine.Screen(), machine).InputNumber("Hit enter after replacing disk");
  OpenDataFile(program);
  program.settings.RecordNumber = 1;
}

void ToggleFloppy(Program& program) {
  settings::RunSettings& settings = program.settings;
  files::FileNumbers& files = program.machine.Files();
  if (settings.FloppyOn == 0) {
    settings.FloppyOn = 1;
  } else {
    settings.FloppyOn = 0;
    files.Close(kDataFileNumber);
  }
  if (settings.FloppyOn == 1) {
    files.Close(kDataFileNumber);
    std::string reply;
    std::string base;
    std::string ext;
    dialogs::EnterText(program.machine.Ui(), "EnterDriveAndFileName", reply);
    dialogs::SplitFileSpec(program.machine.Ui(), reply, base, ext);
    if (base.empty()) {
      settings.FloppyOn = 0;
    } else {
      settings.DataFileName = base + ".DAT";
      try {
        OpenDataFile(program);
      } catch (const runtime::RuntimeError&) {
        settings.FloppyOn = 0;
        settings.DataFileName.clear();
        throw;
      }
      settings.RecordNumber = 1;
    }
  }
  if (settings.FloppyOn == 0) {
    files.Close(kDataFileNumber);
    settings.DataFileName.clear();
  }
}

}  // namespace veltrane::core
