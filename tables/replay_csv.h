// SPDX-License-Identifier: MIT
// The CSV of a replay: one row per record with its moment (an ISO 8601 timestamp, the date and the
// time), the run clock, the gas, the current value of each chosen display channel, the energies of
// the interval and channel 80; numbers as the shortest decimal that reads back to the same single.
// The computation is the only part that must run in record order: each row's values are taken as
// they are computed, and with more than one job the rows are printed in blocks on other threads and
// written in their order. Channels 0..63 print through a text table by count.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_output.h"
#include "batch/replay_row.h"
#include "channels/channel_table.h"
#include "channels/layout/channel_layout.h"
#include "channels/limits/channel_limits.h"
#include "records/data_record.h"
#include "tables/csv_writer.h"
#include "tables/ordered_rows.h"
#include "tables/row_columns.h"
#include "tables/run_log_reader.h"

namespace veltrane::tables {

// "record,timestamp,date,time,elapsed_seconds,gas,chN...,joules_in,joules_out,ch80" and the line
// end. With a table the channel columns (ch80 included) are headed "chN:SHORTNAME", CSV-quoted as
// needed; a channel without a short name keeps "chN". With `units` a channel that has a unit adds
// it in brackets ("ch13[K]", "ch13:TCELL[K]"). The timestamp is empty where the record's date or
// time is not a real one; those fields are then written as the dump writes them. With `comments`
// a comment column follows the time; with `events` an event column ends the row (the run log's
// latest event of the record, see LatestEventOfRecords; empty for a record with none).
std::string ReplayCsvHeader(const std::vector<int>& chosen, const channels::ChannelTable* names,
                            bool comments = false,
                            const channels::limits::ChannelLimits* units = nullptr,
                            bool events = false);

// A row's values as they were when its record had been computed.
struct ReplayCsvValues {
  std::int64_t record = 0;
  std::array<char, records::kDateLength> date{};
  std::array<char, records::kTimeLength> time{};
  std::array<char, records::kCommentLength> comment{};  // only with a comment column
  std::int32_t elapsed_seconds = 0;
  float gas = 0.0F;
  std::array<std::int16_t, channels::kConverterInputCount> counts{};
  std::array<float, channels::kDisplayedChannelCount - channels::kConverterInputCount>
      derived{};  // 64..71
  float joules_in = 0.0F;
  float joules_out = 0.0F;
  float channel80 = 0.0F;
};

class ReplayCsv {
 public:
  // Writes the header at once. `chosen` are the display channels of the columns, ascending;
  // `table` holds the constants the replay computes with (and the names, with `names`); `units`,
  // when given, the units of the headings. `jobs` threads are at work: with 1 each row is printed
  // as it comes, with more `jobs` - 1 threads print blocks of rows while this one computes.
  ReplayCsv(batch::CommandOutput& out, std::vector<int> chosen, const channels::ChannelTable& table,
            bool names, const channels::limits::ChannelLimits* units, int jobs,
            bool comments = false, const RecordEvents* events = nullptr);
  ~ReplayCsv();
  ReplayCsv(const ReplayCsv&) = delete;
  ReplayCsv& operator=(const ReplayCsv&) = delete;

  void Row(const batch::ReplayRow& row);
  // Hands on what is left and finishes the output. Raises what the output raised.
  void Finish();

 private:
  class Printer;

  bool comments_;
  std::unique_ptr<const Printer> printer_;
  std::optional<OrderedRows<ReplayCsvValues>> rows_;  // after the printer it prints with
};

// What the replay's CSV is asked to be.
struct ReplayCsvChoice {
  std::string file;  // "-": standard output
  RowColumns columns;
  bool names = false;  // head the channel columns with their short names
};

// The replay's CSV as a row sink: the output opened and the header written when the replay
// starts, the rows as they come, the file put in place when the replay has succeeded.
class ReplayCsvOutput final : public batch::ReplayRowSink {
 public:
  explicit ReplayCsvOutput(ReplayCsvChoice choice);
  ~ReplayCsvOutput() override;
  ReplayCsvOutput(const ReplayCsvOutput&) = delete;
  ReplayCsvOutput& operator=(const ReplayCsvOutput&) = delete;

  void Start(const channels::ChannelTable& table) override;
  void Take(const batch::ReplayRow& row) override { csv_->Row(row); }
  void Finish() override { csv_->Finish(); }

 private:
  ReplayCsvChoice choice_;
  std::unique_ptr<batch::CommandOutput> out_;
  std::optional<ReplayCsv> csv_;
};

}  // namespace veltrane::tables
