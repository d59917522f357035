// SPDX-License-Identifier: MIT
#include "core/recording_step.h"

#include <cmath>

#include "board/converter_scan.h"
#include "core/board_commands.h"
#include "core/run_control.h"
#include "core/run_log_events.h"
#include "core/run_notices.h"
#include "platform/runtime/runtime_error.h"
#include "records/data_record.h"
#include "records/scan_computations.h"

namespace veltrane::core {

namespace {

// The scan as a data record: the clock's date and time, the comment, the run clock, the gas value,
// the engineering value of channel 33 and the 64 counts.
records::DataRecord RecordOfScan(const Program& program, const board::ScanCounts& counts) {
  const settings::RunSettings& settings = program.settings;
  records::DataRecord record;
  record.date = program.machine.Clock().DateText();
  record.time = program.machine.Clock().TimeText();
  record.comment = settings.CommentText;
  record.ElapsedSeconds = settings.ElapsedSeconds;
  record.GasValue = settings.GasValue;
  record.channel33_value = records::EngineeringValue(counts[33], program.channels.table[33]);
  record.counts = counts;
  return record;
}

// Floppy On/Off and Continue record the rig as it stands: with nothing loaded into the output
// converters, the heaters are off and the cell sits at its bath. The operator is told what loads
// them.
void NoticeColdRig(Program& program) {
  if (!OutputsAllZero(program)) return;
  program.machine.Notice("recording " + NoticeName(program.settings.DataFileName) +
                         " with every output at 0 V: the heaters are off (Start Run or "
                         "SetDAC/AllDACLoad loads the set voltages)");
}

// A scan later than the display interval allows: logged when the run clock's lag behind the
// clock reaches an interval, and again each time it has doubled since, so that a run that keeps
// falling behind is told of without a row for every record.
void LogWhenBehind(Program& program) {
  const settings::RunSettings& settings = program.settings;
  RecordingPace& pace = program.pace;
  const double now = program.machine.Clock().Now();
  if (!pace.started) {
    pace = {true, now, settings.ElapsedSeconds, 0.0};
    NoticeColdRig(program);
    return;
  }
  const double interval = settings.DisplayInterval;
  if (interval <= 0) return;
  const double lag =
      (now - pace.clock_start) - static_cast<double>(settings.ElapsedSeconds - pace.elapsed_start);
  if (lag < interval || lag < 2 * pace.logged_lag) return;
  pace.logged_lag = lag;
  LogRunEvent(program, recording::run_event::kBehind,
              recording::Detail()
                  .Add("late_seconds", std::round(lag))
                  .Add("interval", int{settings.DisplayInterval}));
}

}  // namespace

void OpenRecording(Program& program) {
  if (!program.recording.Enabled()) return;
  machine::Machine& machine = program.machine;
  const std::string& name = program.settings.DataFileName;
  program.recording.Open(machine.Drives().Resolve(name), name, records::kDataRecordLength,
                         machine.Clock().Now(),
                         machine.Drives().Resolve(recording::RunLogName(name)),
                         EventTimeOf(program), SessionStartDetail(program));
  program.pace = {};
}

void RecordDueScan(Program& program) {
  settings::RunSettings& settings = program.settings;
  machine::Machine& machine = program.machine;
  if (!program.recording.Enabled() || settings.DisplayDue != 1) return;
  if (!machine.Files().IsOpen(kDataFileNumber)) return;  // the replay step reports it
  if (!program.recording.IsOpen()) OpenRecording(program);
  LogWhenBehind(program);
  const board::ScanCounts counts = program.Board().ReadInputs(settings.SamplesToAverage);
  const records::DataRecordBytes bytes = records::EncodeDataRecord(RecordOfScan(program, counts));
  settings.RecordNumber = program.recording.Append(
      bytes, machine.Clock().Now(), settings.DiskWriteInterval, EventTimeOf(program));
}

void StopRecordingFor(Program& program, const std::exception_ptr& failure) {
  if (program.recording.IsOpen()) {
    try {
      std::rethrow_exception(failure);
    } catch (const runtime::RuntimeError&) {
      program.recording.StopFor(failure, EventTimeOf(program));
    } catch (...) {
      // Not a failure the recording can name; it goes on as it is.
    }
  }
  std::rethrow_exception(failure);
}

void CloseDataFile(Program& program, std::string_view how) {
  program.machine.Files().Close(kDataFileNumber);
  program.recording.Close(EventTimeOf(program), how);
}

}  // namespace veltrane::core
