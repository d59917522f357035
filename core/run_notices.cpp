#include "core/run_notices.h"

#include <charconv>

#include "core/run_control.h"
#include "platform/screen/code_page_437.h"

namespace veltrane::core {

namespace {

// The alarm tone: higher and longer than the scan's own tones, so that it is told apart.
constexpr int kAlarmToneHz = 880;
constexpr double kAlarmToneTicks = 9.0;  // half a second

template <typename Number>
std::string ShortestText(Number value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string AlarmText(const Program& program, int channel) {
  const channels::limits::ChannelLimit& limit = program.channels.Limits[channel];
  const float value = program.channels.History.At(channel, 0);
  std::string text = "ch" + std::to_string(channel) + " " +
                     NoticeName(program.channels.Table[channel].ShortSymbolName) + " = " +
                     ShortestText(value);
  if (!limit.unit.empty()) text += " " + limit.unit;
  const bool low = limit.low && !(value >= *limit.low);
  const std::optional<double> crossed = low ? limit.low : limit.high;
  if (crossed) text += std::string(low ? " (low " : " (high ") + ShortestText(*crossed) + ")";
  return text;
}

std::int64_t RecordsInDataFile(Program& program) {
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

void NoticePastLastRecord(Program& program) {
  if (program.PastEndNoticed) return;
  const std::int64_t records = RecordsInDataFile(program);
  if (program.settings.RecordNumber - 1 <= records) return;
  program.PastEndNoticed = true;
  program.machine.Notice(NoticeName(program.settings.DataFileName) + ": past its last record (" +
                         std::to_string(records) + "); values read as zero");
}

void NoticeAlarms(Program& program) {
  const std::vector<int> entered =
      program.alarms.Update(program.channels.Limits, program.channels.History.Slot(0));
  if (entered.empty()) return;
  std::string text = "ALARM ";
  for (const int channel : entered) {
    if (channel != entered.front()) text += "; ";
    text += AlarmText(program, channel);
  }
  program.machine.Notice(text);
  program.machine.Tone(kAlarmToneHz, kAlarmToneTicks);
}

}  // namespace veltrane::core
