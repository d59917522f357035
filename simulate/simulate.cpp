// SPDX-License-Identifier: MIT
#include "simulate/simulate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "batch/command_input.h"
#include "batch/command_output.h"
#include "board/rig/rig_run.h"
#include "channels/constants_file.h"
#include "platform/runtime/runtime_error.h"
#include "recording/run_log.h"
#include "records/scan_computations.h"
#include "simulate/simulated_log.h"

namespace veltrane::simulate {

namespace {

// Turns a simulated rig run into a data file. The refusals and the constants come before the
// output is opened; then one template writes either kind of run, taking a record from the current
// scan and advancing the run until the asked number is written. The counts come from inverting the
// program's conversion. A heat programme's log follows once the data file is finished, from the
// levels the run collected.
constexpr std::int64_t kRecordsPerWrite = 256;

channels::ChannelTable ConversionTable(const std::string& constants_file) {
  if (!constants_file.empty()) {
    return channels::ParseConstants(batch::ReadInputText(constants_file),
                                    batch::InputName(constants_file));
  }
  // Only the converter inputs get a scale factor here; the other rows keep the table's defaults.
  channels::ChannelTable table;
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel)
    table[channel].ScaleFactor = 10.0F;
  return table;
}

void RefuseALongRun(const SimulateOptions& options) {
  // Formed in 64 bits, since a record's run clock is a 32-bit field. At an interval of 60,
  // 35791394 records end at clock 2147483640 and pass; one more would end at 2147483700 and is
  // refused.
  const std::int64_t last_clock = options.records * options.display_interval;
  if (last_clock <= std::numeric_limits<std::int32_t>::max()) return;
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, options.data_file, 0,
                              "the run clock would pass 2147483647 seconds");
}

// The record's date and time fields of a moment: "mm-dd-yyyy", "hh:mm:ss".
void SetMoment(records::CivilSeconds moment, records::DataRecord& record) {
  const records::CivilParts parts = records::PartsOf(moment);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", parts.month, parts.day, parts.year);
  record.date = text;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
  record.time = text;
}

// Reads the run's current scan without moving it, so the caller must advance between records.
template <typename Run>
records::DataRecord RecordOfScan(const Run& run, records::CivilSeconds moment,
                                 const channels::ChannelTable& table) {
  records::DataRecord record;
  SetMoment(moment, record);
  record.comment = run.Note();
  record.ElapsedSeconds = static_cast<std::int32_t>(std::lround(run.Seconds()));
  record.GasValue = static_cast<float>(run.GasValue());
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    record.counts[static_cast<std::size_t>(channel)] =
        CountForValue(run.Volts(channel), table[channel]);
  }
  // The acquisition kept the value it had just converted.
  record.channel33_value = ValueOfCount(record.counts[channels::kCellCurrentChannel],
                                        table[channels::kCellCurrentChannel]);
  return record;
}

}  // namespace

// Solves the conversion for the count: add the offset, divide by the scale factor, multiply by
// full scale. At scale factor 10 and offset 0, 2.5 volts gives 8192.
std::int16_t CountForValue(double value, const channels::ChannelRecord& row) {
  if (row.ScaleFactor == 0.0F) return 0;
  const double count =
      std::nearbyint((value + row.OffsetVolts) / row.ScaleFactor * channels::kCountsPerFullScale);
  // Clamped before the cast, because converting a double that does not fit is undefined. At scale
  // factor 10 and offset 0, 10 volts comes to 32768 and is stored as 32767.
  return static_cast<std::int16_t>(std::clamp(count, -32768.0, 32767.0));
}

// Calls the records' own conversion rather than a second formula. The result carries the rounding
// of the count: at scale factor 10 and offset 0, 2.5001 volts becomes count 8192 and returns as
// 2.5.
float ValueOfCount(std::int16_t count, const channels::ChannelRecord& row) {
  return records::EngineeringValue(static_cast<float>(count), row);
}

namespace {

// The run must already stand at its first scan, because a record is taken before the run advances.
// The advance after the last record leaves the run one scan beyond the file.
template <typename Run>
void WriteRun(const SimulateOptions& options, const channels::ChannelTable& table, Run& run) {
  const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput(options.data_file);
  records::CivilSeconds moment = options.start;
  std::vector<std::uint8_t> block;
  block.reserve(kRecordsPerWrite * records::kDataRecordLength);
  for (std::int64_t number = 1; number <= options.records; ++number) {
    const records::DataRecordBytes bytes =
        records::EncodeDataRecord(RecordOfScan(run, moment, table));
    block.insert(block.end(), bytes.begin(), bytes.end());
    // The second condition sends the short last block: 600 records go out as 256, 256 and 88.
    if (number % kRecordsPerWrite == 0 || number == options.records) {
      out->Write({reinterpret_cast<const char*>(block.data()), block.size()});
      block.clear();
    }
    run.Advance();
    moment += options.display_interval;
  }
  out->Finish();
}

// One nonzero set voltage among the three is enough. The programme scales these voltages, so with
// all of them 0 every level would leave the heaters at 0.
void RefuseColdHeaters(const SimulateOptions& options, const channels::ChannelTable& table) {
  for (const int channel : {channels::kHeater1OutputChannel, channels::kHeater2OutputChannel,
                            channels::kHeater3OutputChannel}) {
    if (table[channel].OffsetVolts != 0.0F) return;
  }
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, options.data_file, 0,
                              "a heat programme needs the set voltages of the heater outputs "
                              "72, 74 and 75 (--constants), and they are all 0");
}

// The log beside the file, replacing one there with the file, so that it tells this run.
void WriteRunLog(const SimulateOptions& options, const RigChoice& rig,
                 const std::vector<ProgrammeLevel>& levels) {
  // Standard output has no file name to put a log beside.
  if (batch::IsStandardStream(options.data_file)) return;
  const SimulatedLogRun logged{std::filesystem::path(options.data_file).filename().string(),
                               std::filesystem::path(options.constants_file).filename().string(),
                               rig.programme,
                               rig.balance_time,
                               options.display_interval,
                               options.records,
                               options.start};
  const std::unique_ptr<batch::CommandOutput> log =
      batch::OpenCommandOutput(recording::RunLogName(options.data_file));
  log->Write(SimulatedRunLogText(logged, levels));
  log->Finish();
}

}  // namespace

SimulateResult SimulateDataFile(const SimulateOptions& options, const RigChoice& rig) {
  RefuseALongRun(options);
  const channels::ChannelTable table = ConversionTable(options.constants_file);
  if (!rig.programme) {
    board::RigRun run(options.seed, options.display_interval, rig.constants);
    WriteRun(options, table, run);
    // A day writes no log, but one left beside from another run would tell that run.
    if (std::filesystem::exists(recording::RunLogName(options.data_file)))
      WriteRunLog(options, rig, {});
    return {};
  }
  RefuseColdHeaters(options, table);
  HeatStepRun run(*rig.programme, rig.balance_time, table, rig.constants, options.seed,
                  options.display_interval);
  WriteRun(options, table, run);
  // With 10 records, a level loaded before scan 10 stays and one loaded before scan 11 goes.
  std::vector<ProgrammeLevel> levels = run.Levels();
  // The levels loaded for the scan after the last record are not in the file.
  std::erase_if(levels,
                [&](const ProgrammeLevel& level) { return level.before_scan > options.records; });
  WriteRunLog(options, rig, levels);
  return {levels};
}

}  // namespace veltrane::simulate
