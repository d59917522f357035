#include "core/run_notices.h"

#include "core/run_control.h"
#include "platform/screen/code_page_437.h"

namespace veltrane::core {

namespace {

std::int64_t RecordsInDataFile(const Program& program) {
  files::FileNumbers& files = program.machine.Files();
  return files.IsOpen(kDataFileNumber) ? files.Random(kDataFileNumber).RecordCount() : 0;
}

}  // namespace

std::string NoticeName(std::string_view name) {
  std::string text;
  for (const char byte : name) text += screen::Utf8Of(static_cast<std::uint8_t>(byte));
  return text;
}

void ShowKeyHint(Program& program) { program.machine.Status(std::string(kKeyHint)); }

void ShowRunStatus(Program& program) {
  const std::string constants = "  constants " + NoticeName(program.channels.ConstantsFileName);
  const recording::RunRecording& recording = program.recording;
  if (recording.IsOpen()) {
    program.machine.Status("recording " + NoticeName(program.settings.DataFileName) + "  " +
                           std::to_string(recording.Written()) + " records written, " +
                           std::to_string(recording.Synced()) + " synced" + constants);
    return;
  }
  const std::int64_t last_read = program.settings.RecordNumber - 1;
  const std::string record = last_read < 1 ? "no record read yet"
                                           : "record " + std::to_string(last_read) + " of " +
                                                 std::to_string(RecordsInDataFile(program));
  program.machine.Status(NoticeName(program.settings.DataFileName) + "  " + record + constants);
}

bool ReadPastLastRecord(const Program& program) {
  return program.settings.RecordNumber - 1 > RecordsInDataFile(program);
}

void NoticePastLastRecord(Program& program) {
  if (program.PastEndNoticed || !ReadPastLastRecord(program)) return;
  const std::int64_t records = RecordsInDataFile(program);
  program.PastEndNoticed = true;
  program.machine.Notice(NoticeName(program.settings.DataFileName) + ": past its last record (" +
                         std::to_string(records) + "); values read as zero");
}

}  // namespace veltrane::core
