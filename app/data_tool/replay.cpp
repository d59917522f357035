// The batch replay runs the program's scan step once a record, as the tick that made the record's
// display due would have it: that tick came at the record's own run clock (as it does for any file
// written one record a display interval), and it raised the plot flag by the tick handler's rule
// at that clock. Before the first record the run display is drawn once, as Continue draws it.
#include "app/data_tool/replay.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/data_tool/command_input.h"
#include "app/data_tool/hdf5/replay_hdf5.h"
#include "app/data_tool/progress_bar.h"
#include "app/data_tool/record_clock.h"
#include "app/data_tool/record_stream.h"
#include "app/data_tool/replay_csv.h"
#include "channels/channel_layout.h"
#include "channels/constants_file.h"
#include "platform/format/number_text.h"
#include "platform/io/speaker.h"
#include "platform/picture/png_file.h"
#include "platform/screen/code_page_437.h"
#include "records/scan_computations.h"
#include "replay/due_flags.h"
#include "replay/replay_step.h"

namespace veltrane::app {

namespace {

using RecordBytes = std::span<const std::uint8_t, records::kDataRecordLength>;

// The record the batch hands to the replay step, decoded once into a record kept from one to the
// next, so that the replay allocates nothing per record.
class HeldRecord final : public replay::RecordSource {
 public:
  const records::DataRecord& Hold(RecordBytes bytes) {
    records::DecodeDataRecord(bytes, record_);
    return record_;
  }
  const records::DataRecord& Read(std::int64_t) override { return record_; }
  const records::DataRecord& Record() const { return record_; }

 private:
  records::DataRecord record_;
};

// The program's state as the replay loop keeps it, and the run display when one is drawn.
class Replayer {
 public:
  Replayer(const ReplayOptions& options, channels::ChannelTable table, bool draws) {
    settings::SetStartValues(settings_);
    settings_.MonitorMode = settings::kColorMonitor;
    settings_.DisplayInterval = options.display_interval;
    settings_.RefrigPwr = options.refrig_power;
    settings_.RecordNumber = options.from;
    config_.Table = std::move(table);
    config_.ConstantsLoaded = true;
    if (draws) screen_.emplace();
  }

  // The run display as Continue first draws it, the clock showing the first record's moment.
  void ShowRunDisplay(std::optional<RecordBytes> first) {
    if (!screen_) return;
    if (first) ShowOnClock(records::DecodeDataRecord(*first));
    replay::EnterRunDisplay(*screen_, settings_);
    replay::DrawRunDisplay(State());
  }

  // The scan step of the tick that made this record's display due, at the record's own run clock.
  void Replay(RecordBytes bytes) {
    const records::DataRecord& record = held_.Hold(bytes);
    ShowOnClock(record);
    settings_.ElapsedSeconds = record.ElapsedSeconds;
    replay::RaiseDueFlags(settings_);
    settings_.DisplayDue = 1;
    replay::StepPoints none;
    replay::ScanStep(State(), held_, none);
  }

  ReplayRow Row() const {
    return {settings_.RecordNumber - 1,
            held_.Record().Date,
            held_.Record().Time,
            settings_.ElapsedSeconds,
            settings_.GasValue,
            &held_.Record().Counts,
            &config_.History,
            scan_.JoulesIn,
            scan_.JoulesOut,
            config_.Table[channels::kUndisplayedResultChannel].CurrentReading};
  }

  const screen::Screen& Screen() const { return *screen_; }

 private:
  replay::ReplayState State() {
    return {settings_, config_, scan_, speaker_, screen_ ? &*screen_ : nullptr, clock_};
  }

  void ShowOnClock(const records::DataRecord& record) {
    clock_.Show(record.Date, record.Time, record.ElapsedSeconds);
  }

  settings::RunSettings settings_;
  channels::ChannelConfiguration config_;
  records::ScanState scan_;
  io::SilentSpeaker speaker_;
  RecordClock clock_;
  std::optional<screen::Screen> screen_;
  HeldRecord held_;
};

std::vector<int> CsvChannels(const ReplayOptions& options) {
  if (!options.channels.empty()) return options.channels;
  std::vector<int> all(channels::kDisplayedChannelCount);
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    all[static_cast<std::size_t>(channel)] = channel;
  }
  return all;
}

// The outputs that take a row per record, when they are asked for; nothing reaches their files
// before Finish.
struct RowOutputs {
  std::unique_ptr<CommandOutput> csv_file;
  std::optional<ReplayCsv> csv;
  std::optional<ReplayHdf5> hdf5;
};

void OpenRowOutputs(const ReplayOptions& options, const channels::ChannelTable& table,
                    RowOutputs& outputs) {
  if (!options.hdf5_file.empty()) {
    outputs.hdf5.emplace(
        options.hdf5_file, CsvChannels(options), table,
        Hdf5Names{InputName(options.data_file), InputName(options.constants_file)});
  }
  if (options.csv_file.empty()) return;
  outputs.csv_file = OpenCommandOutput(options.csv_file);
  outputs.csv.emplace(*outputs.csv_file, CsvChannels(options), table, options.names, options.jobs);
}

void ReplayRecords(RecordStream& stream, Replayer& replayer, RowOutputs& outputs,
                   ReplaySummary& summary, ReplayRowSink* sink) {
  ProgressBar progress(stream.Size());
  std::optional<RecordBytes> bytes = stream.Next();
  replayer.ShowRunDisplay(bytes);
  for (std::int64_t done = 1; bytes; ++done, bytes = stream.Next()) {
    replayer.Replay(*bytes);
    const ReplayRow row = replayer.Row();
    if (outputs.csv) outputs.csv->Row(row);
    if (outputs.hdf5) outputs.hdf5->Row(row);
    if (sink != nullptr) sink->Take(row);
    if (done == 1) summary.first_clock = row.elapsed_seconds;
    summary.last_clock = row.elapsed_seconds;
    summary.joules_in += row.joules_in;
    summary.joules_out += row.joules_out;
    summary.records = done;
    progress.Update(done);
  }
}

// The files first and the CSV last among them (it may go to standard output): should a later one
// fail, the files already in place go again, so a failed replay leaves none of them. A picture for
// standard output comes after, as what reaches it cannot be taken back.
void FinishOutputs(const ReplayOptions& options, const Replayer& replayer,
                   const std::optional<picture::PcFonts>& fonts, RowOutputs& outputs,
                   CommandOutput& standard_out) {
  const bool picture_file = fonts && !IsStandardStream(options.png_file);
  std::vector<std::string> placed;
  try {
    if (outputs.hdf5) {
      outputs.hdf5->Commit();
      placed.push_back(options.hdf5_file);
    }
    if (picture_file) {
      picture::WritePng(picture::RenderScreen(replayer.Screen(), *fonts), options.png_file);
      placed.push_back(options.png_file);
    }
    if (outputs.csv) outputs.csv->Finish();
  } catch (...) {
    std::error_code ignored;
    for (const std::string& file : placed) std::filesystem::remove(file, ignored);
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
  std::string text =
      summary.data_name + ": " + std::to_string(summary.records) + " records replayed";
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
                             ReplayRowSink* sink) {
  channels::ChannelTable table = channels::ParseConstants(ReadInputText(options.constants_file),
                                                          InputName(options.constants_file));
  RecordStream stream(options.data_file, options.from, options.count);
  // The fonts are loaded before the work, so that missing fonts fail at once.
  std::optional<picture::PcFonts> fonts;
  if (!options.png_file.empty()) fonts = picture::LoadPcFonts();
  RowOutputs outputs;
  OpenRowOutputs(options, table, outputs);
  if (sink != nullptr) sink->Start(table);
  Replayer replayer(options, std::move(table), fonts.has_value() || options.screen_text);
  ReplaySummary summary;
  summary.data_name = InputName(options.data_file);
  summary.first_record = options.from;
  ReplayRecords(stream, replayer, outputs, summary, sink);
  summary.joule_sum_of_run = replayer.Row().history->At(channels::kJouleSumChannel, 0);
  FinishOutputs(options, replayer, fonts, outputs, standard_out);
  return summary;
}

}  // namespace veltrane::app
