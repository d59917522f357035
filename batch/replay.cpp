// SPDX-License-Identifier: MIT
// The batch replay runs the program's scan step once a record, as the tick that made the record's
// display due would have it: that tick came at the record's own run clock (as it does for any file
// written one record a display interval), and it raised the plot flag by the tick handler's rule
// at that clock. Before the first record the run display is drawn once, as Continue draws it.
#include "batch/replay.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "batch/command_input.h"
#include "batch/progress_bar.h"
#include "batch/record_clock.h"
#include "batch/record_stream.h"
#include "batch/row_filter.h"
#include "batch/step_look_ahead.h"
#include "channels/constants_file.h"
#include "channels/layout/channel_layout.h"
#include "display/plot_color.h"
#include "platform/format/number_text.h"
#include "platform/io/speaker.h"
#include "platform/picture/png_file.h"
#include "platform/runtime/escaped_text.h"
#include "platform/screen/screen_text.h"
#include "records/converter_constants.h"
#include "records/scan_computations.h"
#include "replay/due_flags.h"
#include "replay/replay_step.h"

namespace veltrane::batch {

namespace {

using RecordBytes = std::span<const std::uint8_t, records::kDataRecordLength>;

// The records replayed whose rows wait for their power statistics, each decoded into a record kept
// from one round to the next, so that the replay allocates nothing per record.
class WaitingRecords final : public replay::RecordSource {
 public:
  const records::DataRecord& Hold(RecordBytes bytes) {
    records::DecodeDataRecord(bytes, records_[waiting_]);
    return records_[waiting_++];
  }
  const records::DataRecord& Read(std::int64_t) override { return records_[waiting_ - 1]; }
  int Count() const { return static_cast<int>(waiting_); }
  void Clear() { waiting_ = 0; }

 private:
  std::array<records::DataRecord, records::kMostLaterPowerStatistics> records_;
  std::size_t waiting_ = 0;
};

// The program's state as the replay loop keeps it, and the run display when one is drawn. Without
// a display the power statistics of several records are worked out together, so each record's row
// is handed on a few records late.
class Replayer {
 public:
  Replayer(const ReplayOptions& options, std::int16_t display_interval,
           channels::ChannelTable table, bool draws)
      : statistics_(draws ? records::PowerStatistics::Now : records::PowerStatistics::Later) {
    settings::SetStartValues(settings_);
    settings_.MonitorMode = settings::kColorMonitor;
    settings_.DisplayInterval = display_interval;
    settings_.RefrigPwr = options.refrig_power;
    settings_.RecordNumber = options.from;
    config_.table = std::move(table);
    converter_ = records::PackConverterConstants(config_.table);
    config_.ConstantsLoaded = true;
    config_.ConstantsFileName = InputName(options.constants_file);
    if (draws) screen_.emplace();
  }

  // The run display as Continue first draws it, the clock showing the first record's moment.
  void ShowRunDisplay(const std::optional<StreamRecord>& first) {
    if (!screen_) return;
    if (first) ShowOnClock(records::DecodeDataRecord(first->bytes));
    replay::EnterRunDisplay(*screen_, settings_);
    replay::DrawRunDisplay(State());
  }

  // The scan step of the tick that made this record's display due, at the record's own run clock.
  // `take` gets the rows whose values are complete.
  template <typename Take>
  void Replay(const StreamRecord& read, Take& take) {
    const records::DataRecord& record = waiting_.Hold(read.bytes);
    settings_.RecordNumber = read.number;  // records left out by their time keep their numbers
    settings_.ElapsedSeconds = record.ElapsedSeconds;
    // The clock and the plot's flag are for the chart alone.
    if (screen_) {
      ShowOnClock(record);
      replay::RaiseDueFlags(settings_);
    }
    settings_.DisplayDue = 1;
    replay::StepPoints none;
    replay::ScanStep(State(), waiting_, none);
    TakeRow(record, rows_[static_cast<std::size_t>(waiting_.Count() - 1)]);
    if (statistics_ == records::PowerStatistics::Now ||
        waiting_.Count() == records::kMostLaterPowerStatistics) {
      HandOn(take);
    }
  }

  // The rows still waiting, oldest first.
  template <typename Take>
  void HandOn(Take& take) {
    const int waiting = waiting_.Count();
    if (waiting == 0) return;
    if (statistics_ == records::PowerStatistics::Later) {
      records::ComputeLaterPowerStatistics(config_, waiting);
    }
    for (int index = 0; index < waiting; ++index) {
      ReplayRow& row = rows_[static_cast<std::size_t>(index)];
      for (const int channel : records::kPowerStatisticsChannels) {
        row.values[static_cast<std::size_t>(channel)] =
            config_.history.At(channel, waiting - 1 - index);
      }
      take(row);
    }
    waiting_.Clear();
  }

  const channels::ValueHistory& History() const { return config_.history; }
  const screen::Screen& Screen() const { return *screen_; }

 private:
  replay::ReplayState State() {
    return {settings_, config_,     scan_,      speaker_, screen_ ? &*screen_ : nullptr,
            clock_,    statistics_, &converter_};
  }

  // The row as the record leaves it; its power statistics come when it is handed on.
  void TakeRow(const records::DataRecord& record, ReplayRow& row) const {
    row.record = settings_.RecordNumber - 1;
    row.date = record.date;
    row.time = record.time;
    row.comment = record.comment;
    row.elapsed_seconds = settings_.ElapsedSeconds;
    row.gas = settings_.GasValue;
    row.counts = &record.counts;
    const std::span<const float, channels::kDisplayedChannelCount> values = config_.history.Slot(0);
    std::copy(values.begin(), values.end(), row.values.begin());
    row.joules_in = scan_.JoulesIn;
    row.joules_out = scan_.JoulesOut;
    row.channel80 = config_.table[channels::kUndisplayedResultChannel].CurrentReading;
  }

  void ShowOnClock(const records::DataRecord& record) {
    clock_.Show(record.date, record.time, record.ElapsedSeconds);
  }

  const records::PowerStatistics statistics_;
  settings::RunSettings settings_;
  channels::ChannelConfiguration config_;
  records::ConverterConstants converter_;  // of config_'s table, which the replay keeps as it is
  records::ScanState scan_;
  io::SilentSpeaker speaker_;
  RecordClock clock_;
  std::optional<screen::Screen> screen_;
  WaitingRecords waiting_;
  std::array<ReplayRow, records::kMostLaterPowerStatistics> rows_;
};

// Every record is replayed, for the energy balance and the running means need each one; the filter
// chooses the rows the sinks take.
void ReplayRecords(RecordStream& stream, StepLookAhead& records, Replayer& replayer,
                   std::span<ReplayRowSink* const> sinks, RowFilter* filter,
                   ReplaySummary& summary) {
  ProgressBar progress(stream.Size());
  const auto take = [&](const ReplayRow& row) {
    if (filter == nullptr || filter->Keeps(row)) {
      for (ReplayRowSink* const sink : sinks) sink->Take(row);
    }
    if (++summary.records == 1) summary.first_clock = row.elapsed_seconds;
    summary.last_clock = row.elapsed_seconds;
    summary.joules_in += row.joules_in;
    summary.joules_out += row.joules_out;
    progress.Update(summary.records);
  };
  std::optional<StreamRecord> record = records.Next();
  replayer.ShowRunDisplay(record);
  if (record) summary.first_record = record->number;
  for (; record; record = records.Next()) replayer.Replay(*record, take);
  replayer.HandOn(take);
}

// The picture file first, then the sinks in their order: should a later one fail, the outputs
// already in place go again, so a failed replay leaves none of them. A picture for standard output
// comes after, as what reaches it cannot be taken back.
void FinishOutputs(const ReplayOptions& options, const Replayer& replayer,
                   const std::optional<picture::PcFonts>& fonts,
                   std::span<ReplayRowSink* const> sinks, CommandOutput& standard_out) {
  const bool picture_file = fonts && !IsStandardStream(options.png_file);
  std::size_t finished = 0;
  try {
    if (picture_file) {
      picture::WritePng(picture::RenderScreen(replayer.Screen(), *fonts), options.png_file);
    }
    for (; finished < sinks.size(); ++finished) sinks[finished]->Finish();
  } catch (...) {
    for (std::size_t sink = 0; sink < finished; ++sink) sinks[sink]->Withdraw();
    if (picture_file) {
      std::error_code ignored;
      std::filesystem::remove(options.png_file, ignored);
    }
    throw;
  }
  if (fonts && !picture_file) {
    const std::vector<std::uint8_t> png =
        picture::EncodePng(picture::RenderScreen(replayer.Screen(), *fonts));
    standard_out.Write({reinterpret_cast<const char*>(png.data()), png.size()});
    standard_out.Finish();
  }
  if (options.screen_text) {
    standard_out.Write(screen::ScreenText(replayer.Screen()));
    standard_out.Finish();
  }
}

}  // namespace

std::string ReplaySummaryText(const ReplaySummary& summary) {
  const auto number = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return std::string(text);
  };
  std::string text = runtime::EscapedForALine(summary.data_name) + ": " +
                     std::to_string(summary.records) + " records replayed";
  if (summary.records > 0) {
    text += " (" + std::to_string(summary.first_record) + " to " +
            std::to_string(summary.first_record + summary.records - 1) + "), run clock " +
            std::to_string(summary.first_clock) + " to " + std::to_string(summary.last_clock) +
            " s";
  }
  return text + "\njoules_in summed " + number(summary.joules_in) + " J, joules_out summed " +
         number(summary.joules_out) + " J; JSumOfRun (ch69) at the end " +
         format::ShortestText(summary.joule_sum_of_run) + " kJ\n";
}

ReplaySummary ReplayDataFile(const ReplayOptions& options, CommandOutput& standard_out,
                             std::span<ReplayRowSink* const> sinks) {
  const std::string constants = ReadInputText(options.constants_file);
  channels::ChannelTable table =
      channels::ParseConstants(constants, InputName(options.constants_file));
  RecordStream stream(options.data_file,
                      {options.from, options.count, options.since, options.until},
                      options.strict ? Damage::Refuse : Damage::Warn);
  // The fonts are loaded before the work, so that missing fonts fail at once.
  std::optional<picture::PcFonts> fonts;
  if (!options.png_file.empty()) fonts = picture::LoadPcFonts();
  const std::unique_ptr<RowFilter> filter =
      options.where.empty() ? nullptr : RowFilter::OfReplayRows(options.where, table);
  for (ReplayRowSink* const sink : sinks) sink->Start(table);
  ReplaySummary summary;
  summary.data_name = InputName(options.data_file);
  summary.first_record = options.from;
  StepLookAhead records(stream);
  Replayer replayer(options,
                    ReplayDisplayInterval(records, summary.data_name, options.display_interval),
                    std::move(table), fonts.has_value() || options.screen_text);
  try {
    ReplayRecords(stream, records, replayer, sinks, filter.get(), summary);
    summary.joule_sum_of_run = replayer.History().At(channels::kJouleSumChannel, 0);
    FinishOutputs(options, replayer, fonts, sinks, standard_out);
  } catch (const display::PlotColorOverflow& overflow) {
    // The program names the channel; a file on the command line can name the line as well.
    throw runtime::RuntimeError(
        overflow.Code(), overflow.File(),
        channels::ConstantsItemLine(constants, overflow.Channel(), channels::kPlotColorSlot),
        std::string(overflow.Message()));
  }
  return summary;
}

}  // namespace veltrane::batch
