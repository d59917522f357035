// SPDX-License-Identifier: MIT
// One pass: each channel has at most one open stretch, written when the value comes back inside
// (or crosses to the other side), so memory stays flat with the file's length.
#include "tables/limits_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "batch/command_input.h"
#include "channels/limits/channel_alarms.h"
#include "platform/format/number_text.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/cp437_text.h"
#include "records/record_timestamp.h"
#include "tables/csv_writer.h"

namespace veltrane::tables {

namespace {

using channels::limits::ChannelLimit;

// Close lists its fields in this order, and Emit passes them on by position, so a column added or
// moved here must change there too.
constexpr std::array<const char*, 13> kHeadings = {
    "channel",          "short_name",  "unit",           "limit",   "limit_value", "first_record",
    "first_timestamp",  "last_record", "last_timestamp", "records", "extreme",     "extreme_record",
    "extreme_timestamp"};

struct Moment {
  std::int64_t record = 0;
  std::string timestamp;  // empty: no real date and time
};

// One run of consecutive outside records on one side of a channel's limits. `last` and `records`
// move with each record; `extreme` and `extreme_at` change only when FurtherOut says so.
struct Stretch {
  bool high = false;  // above the high limit; else below the low one (or no number)
  Moment first;
  Moment last;
  std::int64_t records = 0;
  float extreme = 0.0F;
  Moment extreme_at;
};

// Characters, not bytes, for the columns' widths.
std::size_t Utf8Length(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: a two-byte letter such as C3
  // A9 counts once.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
  }));
}

// Whether `value` lies further outside than `extreme` on the stretch's side.
bool FurtherOut(const Stretch& stretch, float value) {
  // Comparisons with NaN are false, so it is ranked by hand as further out than every number; the
  // first NaN of a stretch stays its extreme. Equal values return false, which keeps the earliest
  // record of a repeated extreme.
  if (std::isnan(stretch.extreme)) return false;
  if (std::isnan(value)) return true;
  return stretch.high ? value > stretch.extreme : value < stretch.extreme;
}

// Start settles which channels are watched, Take opens, extends or closes their stretches record
// by record, and Finish closes the ones still open. Rows reach the output through Emit alone.
class LimitsReport final : public batch::ReplayRowSink {
 public:
  LimitsReport(const LimitsReportOptions& options, batch::CommandOutput& out)
      : options_(options), out_(out) {
    const std::string& constants = options.replay.constants_file;
    // Kept for the refusal in Start, which has to name a file.
    limits_name_ = batch::IsStandardStream(constants)
                       ? std::string(batch::kStandardInputName)
                       : channels::limits::LimitsFileName(batch::InputName(constants));
    limits_ = batch::UnitsBeside(constants);
  }

  void Start(const channels::ChannelTable& table) override {
    const std::vector<int> chosen = batch::ChosenChannels(
        options_.channels, table, batch::InputName(options_.replay.constants_file));
    for (const int channel : chosen) {
      if (limits_[channel].HasLimit()) watched_.push_back(channel);
    }
    // Refused before the headings are emitted, so the report is not begun.
    if (watched_.empty()) {
      throw runtime::RuntimeError(runtime::ErrorCode::Refused, limits_name_, 0,
                                  "no limits for the channels chosen (a .LIM file beside the "
                                  "constants file gives them)");
    }
    for (const int channel : watched_) {
      const std::string& name = table[channel].ShortSymbolName;
      // Cuts trailing blanks: "AB  " gives position 1 and keeps two characters. For an all-blank
      // name npos + 1 wraps to 0 and leaves it empty.
      names_[static_cast<std::size_t>(channel)] =
          text::Utf8OfCp437(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    Emit(std::vector<std::string>(kHeadings.begin(), kHeadings.end()));
  }

  void Take(const batch::ReplayRow& row) override {
    for (const int channel : watched_) {
      const float value = row.values[static_cast<std::size_t>(channel)];
      const ChannelLimit& limit = limits_[channel];
      std::optional<Stretch>& open = open_[static_cast<std::size_t>(channel)];
      // Back inside: the stretch ends with the previous record, already in `last`.
      if (!channels::limits::OutsideLimits(limit, value)) {
        if (open) Close(channel);
        continue;
      }
      // NaN counts as not high, so it continues a low stretch but ends a high one.
      const bool high = !std::isnan(value) && limit.high && value > *limit.high;
      if (open && open->high != high) Close(channel);
      const Moment here{row.record, records::IsoTimestamp(row.date, row.time)};
      // The count starts at 0 because the increment below also counts this first record.
      if (!open) open = Stretch{high, here, here, 0, value, here};
      open->last = here;
      ++open->records;
      if (FurtherOut(*open, value)) {
        open->extreme = value;
        open->extreme_at = here;
      }
    }
  }

  void Finish() override {
    // Stretches that reach the last record have had no later value to close them.
    for (const int channel : watched_) {
      if (open_[static_cast<std::size_t>(channel)]) Close(channel);
    }
    if (options_.form == ReportForm::Table) {
      out_.Write(AlignedTable());
      out_.Finish();
    } else {
      csv_.Finish();
    }
  }

 private:
  // Needs an open stretch for the channel; leaves none, so the next outside value starts afresh.
  void Close(int channel) {
    std::optional<Stretch>& open = open_[static_cast<std::size_t>(channel)];
    const ChannelLimit& limit = limits_[channel];
    const double crossed = open->high ? *limit.high : limit.low.value_or(*limit.high);
    Emit({"ch" + std::to_string(channel), names_[static_cast<std::size_t>(channel)], limit.unit,
          open->high || !limit.low ? "high" : "low", channels::limits::LimitText(crossed),
          std::to_string(open->first.record), open->first.timestamp,
          std::to_string(open->last.record), open->last.timestamp, std::to_string(open->records),
          format::ShortestText(open->extreme), std::to_string(open->extreme_at.record),
          open->extreme_at.timestamp});
    open.reset();
  }

  void Emit(std::vector<std::string> fields) {
    // Table rows wait here until Finish, since a column's width depends on all of them.
    if (options_.form == ReportForm::Table) {
      rows_.push_back(std::move(fields));
      return;
    }
    for (const std::string& field : fields) csv_.Text(field);
    csv_.EndRow();
  }

  std::string AlignedTable() const {
    std::vector<std::size_t> widths(kHeadings.size(), 0);
    for (const auto& row : rows_) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        widths[i] = std::max(widths[i], Utf8Length(row[i]));
      }
    }
    std::string table;
    for (const auto& row : rows_) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) {
        line += row[i];
        // Pads to the widest cell plus two: "ch5" under "channel" gets 7 - 3 + 2 = 6 spaces.
        if (i + 1 < row.size()) line += std::string(widths[i] - Utf8Length(row[i]) + 2, ' ');
      }
      // An empty last timestamp would otherwise leave the padding before it at the line's end.
      table += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    // A single row is the headings alone.
    if (rows_.size() == 1) table += "(no value outside its limits)\n";
    return table;
  }

  const LimitsReportOptions& options_;
  batch::CommandOutput& out_;
  // Declared after `out_`, which its initializer uses.
  CsvWriter csv_{out_};
  std::string limits_name_;
  channels::limits::ChannelLimits limits_;
  std::vector<int> watched_;
  std::array<std::string, channels::kDisplayedChannelCount> names_;
  // Indexed by channel number, as `names_` is, not by position in `watched_`.
  std::array<std::optional<Stretch>, channels::kDisplayedChannelCount> open_;
  std::vector<std::vector<std::string>> rows_;  // of the table, headings first
};

}  // namespace

void WriteLimitsReport(const LimitsReportOptions& options, batch::CommandOutput& out) {
  LimitsReport report(options, out);
  // The replay gets an output of its own, apart from `out`, which is left to the report's rows.
  const std::unique_ptr<batch::CommandOutput> no_screen_text = batch::OpenCommandOutput("");
  batch::ReplayRowSink* const sinks[] = {&report};
  batch::ReplayDataFile(options.replay, *no_screen_text, sinks);
}

}  // namespace veltrane::tables
