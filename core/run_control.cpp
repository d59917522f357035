// SPDX-License-Identifier: MIT
#include "core/run_control.h"

#include <filesystem>

#include "core/board_commands.h"
#include "core/command_notices.h"
#include "core/heat_programmes.h"
#include "core/live_tasks.h"
#include "core/printer_log.h"
#include "core/recording_step.h"
#include "core/run_notices.h"
#include "dialogs/entry_dialogs.h"
#include "platform/frontend/front_end.h"
#include "platform/runtime/runtime_error.h"
#include "platform/ui/line_input.h"
#include "records/data_record.h"
#include "replay/replay_step.h"

namespace veltrane::core {

namespace {

// Whether the name is a file already (a name whose directory cannot be found fails the open).
bool DataFileExists(Program& program) {
  try {
    std::error_code unreadable;
    return std::filesystem::exists(program.machine.Drives().Resolve(program.settings.DataFileName),
                                   unreadable);
  } catch (const runtime::RuntimeError&) {
    return true;
  }
}

// Opening a name that is not there makes an empty file, as the runtime did: the operator is told.
// On a live rig the file is the run's recording too; a file it refuses is not kept open.
// Returns whether the file was there.
bool OpenDataFile(Program& program) {
  const bool existed = DataFileExists(program);
  program.machine.Files().OpenRandom(kDataFileNumber, program.settings.DataFileName,
                                     records::kDataRecordLength);
  try {
    OpenRecording(program);
  } catch (...) {
    program.machine.Files().Close(kDataFileNumber);
    throw;
  }
  program.past_end_noticed = false;
  if (!existed) {
    program.machine.Notice(NoticeName(program.settings.DataFileName) +
                           " did not exist; an empty file was made");
  }
  return existed;
}

// How the operator opens a data file, for a step that found none open.
constexpr const char* kNoDataFileOpen =
    "no data file is open: Output/Floppy On/Off or Run/Start Run opens one";

// The replay step's records come from the open data file, and its step points are the machine's.
class ProgramReplay final : public replay::RecordSource, public replay::StepPoints {
 public:
  explicit ProgramReplay(Program& program) : program_(program) {}

  const records::DataRecord& Read(std::int64_t number) override {
    if (!program_.machine.Files().IsOpen(kDataFileNumber)) {
      throw runtime::RuntimeError(
          runtime::ErrorCode::BadFileNumber, {}, 0,
          std::string(runtime::MessageOf(runtime::ErrorCode::BadFileNumber)) + ": " +
              kNoDataFileOpen);
    }
    records::DataRecordBytes bytes{};
    program_.machine.Files().Random(kDataFileNumber).Read(number, bytes);
    records::DecodeDataRecord(bytes, record_);
    return record_;
  }
  void Step() override { program_.machine.Step(); }
  void RecordShown(const records::DataRecord& record) override {
    NoteShownRecord(program_, record);
    NoticeAlarms(program_);
    if (program_.record_observer) program_.record_observer->RecordShown(program_, record);
  }

 private:
  Program& program_;
  records::DataRecord record_;
};

replay::ReplayState ReplayStateOf(Program& program) {
  machine::Machine& machine = program.machine;
  return {program.settings,   program.channels,  program.scan,
          machine.FrontEnd(), &machine.Screen(), machine.Clock()};
}

void ShowMenuScreen(Program& program) {
  program.machine.Screen().SetMode(screen::Mode::Text25);
  ShowKeyHint(program);
}

void SwitchFloppyOff(Program& program) {
  program.settings.FloppyOn = 0;
  program.settings.DataFileName.clear();
  CloseDataFile(program, "floppy-off");
}

// Asks for the data file and opens it from its first record. A reply with no base name switches
// the floppy off again; so does a file that cannot be opened, whose error goes on.
void SwitchFloppyOn(Program& program) {
  settings::RunSettings& settings = program.settings;
  ui::Toolkit& ui = program.machine.Ui();
  settings.FloppyOn = 1;
  CloseDataFile(program, "floppy-on");
  std::string reply;
  std::string base;
  std::string ext;
  dialogs::EnterText(ui, "EnterDriveAndFileName", reply);
  dialogs::SplitFileSpec(ui, reply, base, ext);
  if (base.empty()) {
    SwitchFloppyOff(program);
    NoticeNotStored(program, "Floppy off: no data file open");
    return;
  }
  settings.DataFileName = base + ".DAT";
  bool existed = false;
  try {
    existed = OpenDataFile(program);
  } catch (...) {
    SwitchFloppyOff(program);
    throw;
  }
  settings.RecordNumber = 1;
  if (existed) NoticeOpened(program);
}

void ReplayLoop(Program& program) {
  machine::Machine& machine = program.machine;
  const ui::InPlace place(machine, ui::KeyPlace::Run);
  while (program.settings.StopRequested != 1) {
    machine.Step();
    const std::string key = machine.InKey();
    if (IsStopKey(key)) program.settings.StopRequested = 1;
    const bool due = program.settings.DisplayDue == 1 || program.settings.PlotDue == 1;
    const bool record_due = program.settings.DisplayDue == 1;
    RunLiveTasks(program);
    ScanStep(program);
    RunPrinterLog(program);
    if (record_due) {
      ShowRunStatus(program);
      NoticePastLastRecord(program);
    }
    // A pass with nothing to do waits for a key or the next tick instead of spinning.
    if (key.empty() && !due) machine.Idle();
  }
}

void TellRunGoing(Program& program, bool going) {
  if (program.record_observer) program.record_observer->RunGoing(program, going);
}

}  // namespace

void ScanStep(Program& program) {
  RecordDueScan(program);
  ProgramReplay replay(program);
  replay::ScanStep(ReplayStateOf(program), replay, replay);
}

void StartRun(Program& program) {
  OpenDataFile(program);
  program.machine.Step();
  LoadOutputs(program, program.channels.table);
  if (AnyOutputHeld(program.channels.table))
    program.machine.Notice(OutputsLoadedText(program.channels.table));
  ContinueRun(program);
}

void ContinueRun(Program& program) {
  program.machine.Tick().Enable();
  TellRunGoing(program, true);
  replay::EnterRunDisplay(program.machine.Screen(), program.settings);
  program.settings.StopRequested = 0;
  try {
    replay::DrawRunDisplay(ReplayStateOf(program));
    ShowRunStatus(program);
    ReplayLoop(program);
  } catch (const frontend::InputEnded&) {
    throw;  // the program ends here, as it stands
  } catch (...) {
    // The alert that reports it belongs on the menu screen; the replay has stopped.
    program.settings.StopRequested = 1;
    TellRunGoing(program, false);
    ShowMenuScreen(program);
    StopRecordingFor(program, std::current_exception());
  }
  TellRunGoing(program, false);
  ShowMenuScreen(program);
  NoticeRunStopped(program);
}

void EndRun(Program& program) {
  ShowMenuScreen(program);
  NoticeDataFileClosed(program, "run ended");
  program.machine.Tick().Disable();
  program.settings.FloppyOn = 0;
  // A board that does not answer fails the outputs' load, not the closing of the file.
  try {
    RestoreSetVoltages(program, true);
  } catch (...) {
    CloseDataFile(program, "end-run");
    throw;
  }
  CloseDataFile(program, "end-run");
}

void ChangeDisk(Program& program) {
  machine::Machine& machine = program.machine;
  ui::Toolkit& ui = machine.Ui();
  CloseDataFile(program, "change-disk");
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
  // The last dialog left the cursor where it was; the prompt stands on row 42.
  machine.Screen().Locate(42, 1);
  ui::LineInput(machine.Screen(), machine).InputNumber("Hit enter after replacing disk");
  bool existed = false;
  try {
    existed = OpenDataFile(program);
  } catch (const runtime::RuntimeError& error) {
    // Nothing is open now: the menu must not show the refused name as if it were.
    SwitchFloppyOff(program);
    throw runtime::RuntimeError(error.Code(), error.File(), error.Line(),
                                std::string(error.Message()) + "; " + kNoDataFileOpen);
  }
  program.settings.RecordNumber = 1;
  if (existed) NoticeOpened(program);
}

void ToggleFloppy(Program& program) {
  if (program.settings.FloppyOn == 0) {
    SwitchFloppyOn(program);
  } else {
    NoticeDataFileClosed(program, "Floppy off");
    SwitchFloppyOff(program);
  }
}

}  // namespace veltrane::core
