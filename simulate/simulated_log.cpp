// SPDX-License-Identifier: MIT
#include "simulate/simulated_log.h"

#include "channels/layout/channel_layout.h"
#include "platform/format/csv_field.h"
#include "recording/run_log_format.h"
#include "records/record_timestamp.h"
#include "settings/run_settings.h"

namespace veltrane::simulate {

namespace {

// Builds the whole text of a run log in one pass: the header, a session start row, one programme
// row for each level, and a session end row. Event fills the columns that the rows share, the
// caller adds the detail pairs, and RunLogRow turns the finished row into text. Levels are written
// in the order they are given, without sorting.
constexpr std::array<int, 3> kHeaterOutputs = {channels::kHeater1OutputChannel,
                                               channels::kHeater2OutputChannel,
                                               channels::kHeater3OutputChannel};

// Any programme other than the two named cases reads as "hilo", so a new one needs a case of its
// own here.
std::string_view ProgrammeName(std::optional<heat::HeatProgramme> programme) {
  if (!programme) return "none";
  switch (*programme) {
    case heat::HeatProgramme::RandomHeat:
      return "random";
    case heat::HeatProgramme::SawTooth:
      return "sawtooth";
    default:
      return "hilo";
  }
}

recording::RunLogEvent Event(const SimulatedLogRun& run, std::int64_t record, std::int32_t elapsed,
                             std::string_view event) {
  recording::RunLogEvent row;
  // The first record stands at one display interval on the run clock, so the interval is taken off
  // again. With an interval of 60, elapsed 60 is dated at start itself and elapsed 0 one minute
  // before it.
  row.timestamp = records::IsoTimestamp(run.start + elapsed - run.display_interval) + "+00:00";
  row.record = record;
  row.elapsed_seconds = elapsed;
  row.event = std::string(event);
  return row;
}

}  // namespace

std::string SimulatedRunLogText(const SimulatedLogRun& run,
                                const std::vector<ProgrammeLevel>& levels) {
  std::string text = std::string(recording::kRunLogHeader) + std::string(format::kCsvLineEnd);
  const std::string name(ProgrammeName(run.programme));
  recording::RunLogEvent start = Event(run, 1, 0, recording::run_event::kSessionStart);
  start.detail.Add("board", "rig model (veltrane-data simulate)")
      .Add("data_file", run.data_file)
      .Add("constants", run.constants_file)
      .Add("display_interval", int{run.display_interval})
      .Add("refrig_pwr", settings::kStartRefrigPwr)
      .Add("programme", name);
  // Switched on before the run, as the program tells a programme the file starts under.
  if (run.programme) {
    start.detail.Add(run.programme == heat::HeatProgramme::RandomHeat ? "seconds" : "balance_time",
                     int{run.balance_time});
  }
  text += recording::RunLogRow(start);
  for (const ProgrammeLevel& level : levels) {
    recording::RunLogEvent row =
        Event(run, level.before_scan, level.elapsed_seconds, recording::run_event::kProgramme);
    row.detail.Add("name", name).Add("state", "level");
    // Only this programme has a high and a low side; a power_part of exactly 1.0 counts as low.
    if (run.programme == heat::HeatProgramme::HiLo)
      row.detail.Add("level", level.power_part > 1.0 ? "high" : "low");
    row.detail.Add("power_part", level.power_part);
    for (const int channel : kHeaterOutputs) {
      // The key carries the channel number itself, while output_volts is indexed from
      // kFirstOutputChannel.
      row.detail.Add(
          "v" + std::to_string(channel),
          level.output_volts[static_cast<std::size_t>(channel - channels::kFirstOutputChannel)]);
    }
    text += recording::RunLogRow(row);
  }
  // The end row takes the number after the last record but the last record's time. Ten records at
  // 60 s end as record 11 at 600 s, dated start + 540.
  recording::RunLogEvent end =
      Event(run, run.records + 1, static_cast<std::int32_t>(run.records * run.display_interval),
            recording::run_event::kSessionEnd);
  end.detail.Add("how", "end-run").Add("records", run.records);
  text += recording::RunLogRow(end);
  return text;
}

}  // namespace veltrane::simulate
