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
  record.date = program.machine.Clock().DateText();
  record.time = program.machine.Clock().TimeText();
  record.comment = settings.CommentText;
  record.ElapsedSeconds = settings.ElapsedSeconds;
  record.GasValue = settings.GasValue;
  record.channel33_value = records::EngineeringValue(counts[33], program.channels.table[33]);
  record.counts = counts;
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
  board::ScanCounts counts{};
  try {
    counts = program.Board().ReadInputs(settings.SamplesToAverage);
  } catch (const runtime::RuntimeError&) {
    program.recording.StopFor(std::current_exception());  // nothing is recorded for this scan
  }
  const records::DataRecordBytes bytes = records::EncodeDataRecord(RecordOfScan(program, counts));
  settings.RecordNumber =
      program.recording.Append(bytes, machine.Clock().Now(), settings.DiskWriteInterval);
}

void CloseDataFile(Program& program) {
  program.machine.Files().Close(kDataFileNumber);
  program.recording.Close();
}

}  // namespace veltrane::core
