// SPDX-License-Identifier: MIT
#include "core/run_notices.h"

#include <algorithm>
#include <charconv>

#include "core/run_control.h"
#include "core/run_log_events.h"
#include "platform/frontend/notice_line.h"
#include "platform/text/code_page_437.h"
#include "records/clock_steps.h"

namespace veltrane::core {

namespace {

// The alarm tone: higher and longer than the scan's own tones, so that it is told apart.
constexpr int kAlarmToneHz = 880;
// At the PC timer's 18.2 ticks a second, 9 ticks last 9 / 18.2 = 0.49 s.
constexpr double kAlarmToneTicks = 9.0;  // half a second

// Cuts spaces and NULs from the end only; leading ones stay. The set is given with its length of 2
// because a bare literal would end at the NUL and leave just the space. Text made of nothing but
// these two gives npos and so an empty string.
std::string Trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// to_chars without a precision writes the fewest digits that read back to the same value of the
// same type. The type therefore matters: a float 1.72 gives "1.72", while the same value widened
// to double would give a long tail of digits.
template <typename Number>
std::string ShortestText(Number value) {
  // 32 characters hold the longest shortest form of a double as well as a 64-bit integer, so the
  // end pointer is used without looking at the error code.
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Which limit a value in alarm lies beyond: the low one when it is below it, the high one
// otherwise (a value that is not a number is beyond the high one when there is one).
bool BelowLow(const channels::limits::ChannelLimit& limit, float value) {
  // A value equal to the limit is not below it. Every comparison with NaN is false, so the negated
  // test returns true for NaN whenever a low limit is set, and false when there is none.
  return limit.low && !(value >= *limit.low);
}

// Builds the one text that NoticeAlarms both shows on the notice line and keeps in the session's
// alarms.
std::string AlarmText(const Program& program, int channel) {
  const channels::limits::ChannelLimit& limit = program.channels.limits[channel];
  // Slot 0 is the row that NoticeAlarms has just tested against the limits, so the value printed
  // is the one that raised the alarm.
  const float value = program.channels.history.At(channel, 0);
  std::string text = "ch" + std::to_string(channel) + " " +
                     NoticeName(program.channels.table[channel].ShortSymbolName) + " = " +
                     ShortestText(value);
  if (!limit.unit.empty()) text += " " + limit.unit;
  const bool low = BelowLow(limit, value);
  // Stays empty when the value is not below a low limit and the channel has no high one; the text
  // then ends after the value and unit. With a high limit of 1.7, a value of 1.72 adds " (high
  // 1.7)".
  const std::optional<double> crossed = low ? limit.low : limit.high;
  if (crossed) text += std::string(low ? " (low " : " (high ") + ShortestText(*crossed) + ")";
  return text;
}

// The channel's name, value and unit for the run log.
recording::Detail AlarmDetail(const Program& program, int channel) {
  // Holds what an alarm and its clearing have in common. LogAlarm adds the limit crossed; the
  // cleared event goes out with this detail alone, as the value is then back inside.
  const channels::limits::ChannelLimit& limit = program.channels.limits[channel];
  const float value = program.channels.history.At(channel, 0);
  recording::Detail detail;
  detail.Add("channel", channel)
      .Add("name", NoticeName(Trimmed(program.channels.table[channel].ShortSymbolName)))
      .Add("value", value);
  if (!limit.unit.empty()) detail.Add("unit", limit.unit);
  return detail;
}

void LogAlarm(Program& program, int channel) {
  const channels::limits::ChannelLimit& limit = program.channels.limits[channel];
  recording::Detail detail = AlarmDetail(program, channel);
  // Uses the same test as AlarmText, so that the log and the notice name the same limit.
  const bool low = BelowLow(limit, program.channels.history.At(channel, 0));
  const std::optional<double> crossed = low ? limit.low : limit.high;
  if (crossed) detail.Add("limit", low ? "low" : "high").Add("crossed", *crossed);
  LogRunEvent(program, recording::run_event::kAlarm, std::move(detail));
}

// "06-01-1992 08:12:00" of the clock, for the alarm window.
std::string ClockMoment(const Program& program) {
  return program.machine.Clock().DateText() + " " + program.machine.Clock().TimeText();
}

// The alarms not yet acknowledged, kept in view on the notice line: "  ALARM ch13 TCELL, ch64
// PIN (F2)".
std::string WaitingAlarms(const Program& program) {
  // Only the first three are named, to keep the line short: with five waiting, the text ends in "
  // and 2 more" before the key.
  constexpr std::size_t kNamed = 3;
  const std::vector<AlarmEntry> waiting = program.alarm_history.Unacknowledged();
  // ShowKeyHint takes an empty result to mean that nothing has to be kept in view.
  if (waiting.empty()) return {};
  std::string text = "  ALARM ";
  for (std::size_t i = 0; i < waiting.size() && i < kNamed; ++i) {
    if (i > 0) text += ", ";
    const int channel = waiting[i].channel;
    text += "ch" + std::to_string(channel) + " " +
            NoticeName(Trimmed(program.channels.table[channel].ShortSymbolName));
  }
  if (waiting.size() > kNamed) text += " and " + std::to_string(waiting.size() - kNamed) + " more";
  return text + " (" + std::string(kAlarmWindowKey) + ")";
}

// The file is asked for only after IsOpen, and a closed file counts as 0 records. Any record
// number above 0 is then past the end for ReadPastLastRecord.
std::int64_t RecordsInDataFile(const Program& program) {
  files::FileNumbers& files = program.machine.Files();
  return files.IsOpen(kDataFileNumber) ? files.Random(kDataFileNumber).RecordCount() : 0;
}

// The run clock's step of the open data file's first records.
std::optional<std::int64_t> FileStep(const Program& program, std::int64_t count) {
  // There is no IsOpen test here: the data file must be open already, as it is when NoticeOpened
  // calls.
  const files::RecordFile& file = program.machine.Files().Random(kDataFileNumber);
  records::ClockSteps steps;
  // One buffer serves all the reads; the run clock is taken from it before the next read
  // overwrites it.
  records::DataRecordBytes bytes{};
  // Record numbers start at 1. A long file is sampled only up to kStepSampleRecords, and a count
  // of 0 reads nothing.
  for (std::int64_t number = 1;
       number <= std::min<std::int64_t>(count, records::kStepSampleRecords); ++number) {
    file.Read(number, bytes);
    steps.Take(records::RunClockOf(bytes));
  }
  return steps.Most();
}

// Only 1 takes the singular: "0 records", "1 record", "2 records".
std::string Records(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

// The last record read, 0 before the first.
std::int64_t LastRead(const Program& program) { return program.settings.RecordNumber - 1; }

// The settings with which the replay reads no record or draws no chart, said in the status.
std::string IdleWarning(const settings::RunSettings& settings) {
  // The display pair and the plot pair are judged apart, so up to two warnings can follow each
  // other. Within a pair the switch hides the interval: with the display off and its interval 0,
  // only "Display off" is said. Each warning brings its own two leading spaces, and the result is
  // empty when nothing is idle.
  std::string warning;
  if (settings.DisplayOn == 0) {
    warning += "  Display off: no record is read";
  } else if (settings.DisplayInterval == 0) {
    warning += "  display interval 0: no record is read";
  }
  if (settings.PlotOn == 0) {
    warning += "  Plot off: the chart is not redrawn";
  } else if (settings.PlotInterval == 0) {
    warning += "  plot interval 0: the chart is not redrawn";
  }
  return warning;
}

}  // namespace

// Convert a name once only: a second pass would take the UTF-8 bytes for code page 437 characters
// and garble them. The result can be longer in bytes than the name.
std::string NoticeName(std::string_view name) {
  std::string text;
  // The cast keeps bytes above 127 from turning negative where char is signed.
  for (const char byte : name) text += text::Utf8Of(static_cast<std::uint8_t>(byte));
  return text;
}

std::string ConstantsState(const Program& program) {
  const channels::ChannelConfiguration& config = program.channels;
  std::string state = NoticeName(config.ConstantsFileName);
  // Unsaved edits come first: a table that is both edited and under a name other than the stored
  // one is called "edited" only.
  if (channels::HasUnsavedEdits(config)) {
    state += ", edited";
  } else if (config.ConstantsFileName != config.stored_name) {
    state += ", not saved";
  }
  return state;
}

void ShowKeyHint(Program& program) {
  const std::string hint =
      ConstantsState(program) + "   " + std::string(kKeyHint) + IdleWarning(program.settings);
  const std::string alarms = WaitingAlarms(program);
  // The two spaces that lead the alarm text would indent the line when it stands first, so they
  // are cut off here and put in front of the hint instead.
  program.machine.Status(
      alarms.empty() ? hint : frontend::StatusWithKeptPart(alarms.substr(2), "  " + hint));
}

void NoteShownRecord(Program& program, const records::DataRecord& record) {
  program.shown_record_date = record.date;
  program.shown_record_time = record.time;
}

void ShowRunStatus(Program& program) {
  const std::string constants = "  constants " + ConstantsState(program);
  const std::string alarms = WaitingAlarms(program);
  const recording::RunRecording& recording = program.recording;
  // While a recording is open the replay position is left out altogether; the counts come from the
  // recording, not from RecordNumber.
  if (recording.IsOpen()) {
    program.machine.Status(frontend::StatusWithKeptPart(
        "recording " + NoticeName(program.settings.DataFileName) + "  " +
            std::to_string(recording.Written()) + " records written, " +
            std::to_string(recording.Synced()) + " synced" + alarms,
        constants));
    return;
  }
  // RecordNumber is the next record to read: 13 gives "record 12 of 500", 1 gives "no record read
  // yet", and 502 with 500 records gives "past its last record (500)".
  const std::int64_t last_read = LastRead(program);
  const std::int64_t records = RecordsInDataFile(program);
  std::string record;
  std::string shown;
  if (last_read < 1) {
    record = "no record read yet";
  } else if (last_read > records) {
    record = "past its last record (" + std::to_string(records) + "): the values are zeros";
  } else {
    record = "record " + std::to_string(last_read) + " of " + std::to_string(records);
    // The date, time and comment are shown only for a record inside the file; in the other two
    // cases `shown` stays empty.
    shown =
        "  " + NoticeName(program.shown_record_date) + " " + NoticeName(program.shown_record_time);
    // Trimmed first, so that a comment of nothing but padding adds no stray spaces.
    const std::string comment = Trimmed(program.settings.CommentText);
    if (!comment.empty()) shown += "  " + NoticeName(comment);
  }
  program.machine.Status(frontend::StatusWithKeptPart(
      NoticeName(program.settings.DataFileName) + "  " + record + alarms,
      shown + constants + IdleWarning(program.settings)));
}

bool ReadPastLastRecord(const Program& program) {
  return LastRead(program) > RecordsInDataFile(program);
}

void NoticePastLastRecord(Program& program) {
  // The flag is only set here. For a newly opened file to get its own notice, it must be false
  // again by then.
  if (program.past_end_noticed || !ReadPastLastRecord(program)) return;
  const std::int64_t records = RecordsInDataFile(program);
  program.past_end_noticed = true;
  program.machine.Notice(NoticeName(program.settings.DataFileName) + ": past its last record (" +
                         std::to_string(records) + "); values read as zero");
}

void NoticeSessionAlarms(Program& program) {
  std::vector<AlarmEntry> entries = program.alarm_history.NewestFirst();
  // The history lists the newest first; the copy is turned round so that the printed log reads in
  // order of time.
  std::reverse(entries.begin(), entries.end());
  for (const AlarmEntry& entry : entries) {
    // The entry's text came from AlarmText and is UTF-8 already, so it does not go through
    // NoticeName again.
    std::string text = "alarm " + entry.began + " " + entry.text;
    text += entry.Active() ? ", still in alarm" : ", cleared " + entry.cleared;
    if (entry.acknowledged) text += ", acknowledged";
    program.machine.Notice(text);
  }
}

void NoticeOpened(Program& program) {
  const std::int64_t count = RecordsInDataFile(program);
  // The bracket opened here is closed only in the last line, so that the remarks on the interval
  // and the size fall inside it.
  std::string text = "opened " + NoticeName(program.settings.DataFileName) + " (" + Records(count);
  // The energies are reckoned with the display interval: a file made with another is worth a word.
  const std::optional<std::int16_t> step = records::DisplayIntervalOfStep(FileStep(program, count));
  // Nothing is said when no step could be told from the sampled records.
  if (step && *step != program.settings.DisplayInterval) {
    text += ", " + std::to_string(*step) + " s apart; the display interval is " +
            std::to_string(program.settings.DisplayInterval) + " s";
  }
  // A size that is no whole number of records often means a file of another kind.
  const std::int64_t bytes = program.machine.Files().Random(kDataFileNumber).ByteSize();
  if (bytes % static_cast<std::int64_t>(records::kDataRecordLength) != 0) {
    text += "; " + std::to_string(bytes) + " bytes is not a whole number of " +
            std::to_string(records::kDataRecordLength) +
            "-byte records; the last record is read with zeros";
  }
  program.machine.Notice(text + ")");
}

void NoticeRunStopped(Program& program) {
  // The number comes from RecordNumber, which is left as it is; that is why Continue can go on
  // with the next record.
  const std::int64_t last_read = LastRead(program);
  const std::string where = last_read < 1 ? "before its first record"
                                          : "at record " + std::to_string(last_read) + " of " +
                                                std::to_string(RecordsInDataFile(program));
  program.machine.Notice("run stopped " + where + "; Continue goes on with the next");
}

void NoticeDataFileClosed(Program& program, const std::string& what) {
  if (!program.machine.Files().IsOpen(kDataFileNumber)) {
    program.machine.Notice(what + "; no data file was open");
    return;
  }
  const std::int64_t last_read = LastRead(program);
  const std::string name = NoticeName(program.settings.DataFileName);
  program.machine.Notice(what + "; " + name +
                         (last_read < 1 ? " closed before its first record"
                                        : " closed at record " + std::to_string(last_read)));
}

void NoticeAlarms(Program& program) {
  // The copy has to be taken before Update, which replaces the alarm states; without it the
  // channels that have just come back inside their limits could not be found.
  const channels::limits::ChannelAlarms before = program.alarms;
  const std::vector<int> entered =
      program.alarms.Update(program.channels.limits, program.channels.history.Slot(0));
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    // Passes over channels that were not in alarm before and those that still are; only a change
    // from in alarm to inside is a clearing.
    if (!before.InAlarm(channel) || program.alarms.InAlarm(channel)) continue;
    program.alarm_history.Cleared(channel, ClockMoment(program));
    recording::Detail detail = AlarmDetail(program, channel);
    LogRunEvent(program, recording::run_event::kAlarmCleared, std::move(detail));
  }
  // This return stands after the clearings, since a record can end alarms without starting one.
  if (entered.empty()) return;
  std::string text = "ALARM ";
  for (const int channel : entered) {
    // The separator goes before each channel but the first, which relies on a channel being listed
    // once.
    if (channel != entered.front()) text += "; ";
    const std::string alarm = AlarmText(program, channel);
    text += alarm;
    program.alarm_history.Entered(channel, alarm, ClockMoment(program));
    LogAlarm(program, channel);
  }
  // One notice and one tone serve all the channels that entered with this record. A channel that
  // stays in alarm is not in `entered`, so it does not sound again.
  program.machine.Notice(text);
  program.machine.SoundAlarm(kAlarmToneHz, kAlarmToneTicks);
}

}  // namespace veltrane::core
