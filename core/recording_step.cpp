// SPDX-License-Identifier: MIT
#include "core/recording_step.h"

#include "board/converter_scan.h"
#include "core/run_control.h"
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
  record.Date = program.machine.Clock().DateText();
  record.Time = program.machine.Clock().TimeText();
  record.Comment = settings.CommentText;
  record.ElapsedSeconds = settings.ElapsedSeconds;
  record.GasValue = settings.GasValue;
  record.Channel33Value = records::EngineeringValue(counts[33], program.channels.Table[33]);
  record.Counts = counts;
  return record;
}

}  // namespace

void OpenRecording(Program& program) {
  if (!program.recording.Enabled()) return;
  machine::Machine& machine = program.machine;
  program.recording.Open(machine.Drives().Resolve(program.settings.DataFileName),
                         program.settings.DataFileName, records::kDataRecordLength,
                         machine.Clock().Now());
}

void RecordDueScan(Program& program) {
  settings::RunSettings& settings = program.settings;
  machine::Machine& machine = program.machine;
  if (!program.recording.Enabled() || settings.DisplayDue != 1) return;
  if (!machine.Files().IsOpen(kDataFileNumber)) return;  // the replay step reports it
  if (!program.recording.IsOpen()) OpenRecording(program);
  const board::ScanCounts counts = program.Board().ReadInputs(settings.SamplesToAverage);
  const records::DataRecordBytes bytes = records::EncodeDataRecord(RecordOfScan(program, counts));
  settings.RecordNumber =
      program.recording.Append(bytes, machine.Clock().Now(), settings.DiskWriteInterval);
}

void StopRecordingFor(Program& program, const std::exception_ptr& failure) {
  if (program.recording.IsOpen()) {
    try {
      std::rethrow_exception(failure);
    } catch (const runtime::RuntimeError&) {
      program.recording.StopFor(failure);
    } catch (...) {
      // Not a failure the recording can name; it goes on as it is.
    }
  }
  std::rethrow_exception(failure);
}

void CloseDataFile(Program& program) {
  program.machine.Files().Close(kDataFileNumber);
  program.recording.Close();
}

}  // namespace veltrane::core
