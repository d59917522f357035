// SPDX-License-Identifier: MIT
// The sums of the values and of their squares, compensated: one pass, and every digit of the mean
// and the deviation right however far the values lie from zero.
#include "tables/channel_stats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "batch/command_input.h"
#include "platform/text/cp437_text.h"
#include "records/record_timestamp.h"
#include "tables/compensated_sum.h"
#include "tables/csv_writer.h"

namespace veltrane::tables {

namespace {

// Where a value was: its record and the record's moment.
struct Place {
  std::int64_t record = 0;
  std::array<char, records::kIsoTimestampLength> timestamp{};  // all NUL: no moment
};

// The running figures of one series, over one period or the whole run. The lowest, highest, first
// and last values mean something only once count is above 0.
struct Figures {
  std::int64_t count = 0;
  std::int64_t non_finite = 0;
  CompensatedSum sum;
  CompensatedSum squares;
  float low = 0.0F;
  float high = 0.0F;
  Place low_at;
  Place high_at;
  float first = 0.0F;
  float last = 0.0F;

  void Take(float value, const Place& place) {
    // One NaN or infinity would spoil both sums for good, so it is counted apart and touches no
    // other figure.
    if (!std::isfinite(value)) {
      ++non_finite;
      return;
    }
    // Widened before it is squared: a float has 24 significant bits, so its square needs at most
    // 48 of the 53 a double holds.
    const double x = value;
    // The first finite value seeds both extremes, so the 0.0F defaults never compete with it:
    // values 5 and 7 give a lowest of 5, not 0. The comparisons below are strict, so a value that
    // ties keeps the earlier record as its place.
    if (count++ == 0) {
      first = low = high = value;
      low_at = high_at = place;
    } else if (value < low) {
      low = value;
      low_at = place;
    } else if (value > high) {
      high = value;
      high_at = place;
    }
    last = value;
    sum.Add(x);
    squares.Add(x * x);
  }
};

// The shortest text that reads back as the same double takes at most 24 characters, so 32 is room
// enough and the result of to_chars needs no error branch.
void Double(CsvWriter& out, double value) {
  char* room = out.Room(32);
  out.Wrote(std::to_chars(room, room + 32, value).ptr);
}

void Timestamp(CsvWriter& out, const Place& place) {
  out.Text(place.timestamp[0] == '\0'
               ? std::string_view()
               : std::string_view(place.timestamp.data(), place.timestamp.size()));
}

// Start chooses the series and writes the header, Take adds each row to the figures, and Finish
// writes what is still open. Entry i of series_ and entry i of figures_ belong together
// throughout.
class ChannelStats final : public batch::ReplayRowSink {
 public:
  ChannelStats(const StatsOptions& options, batch::CommandOutput& out)
      : every_(options.every),
        choices_(options.channels),
        constants_name_(batch::InputName(options.replay.constants_file)),
        data_name_(batch::InputName(options.replay.data_file)),
        out_(out),
        energy_(options.energy) {}

  void Start(const channels::ChannelTable& table) override {
    for (const int channel : batch::ChosenChannels(choices_, table, constants_name_))
      series_.push_back({"ch" + std::to_string(channel), ShortName(table, channel), channel});
    if (energy_) AddEnergy(table);
    // Sized only after the energy series are added, so that every series has its figures.
    figures_.assign(series_.size(), Figures{});
    Header();
  }

  void Take(const batch::ReplayRow& row) override {
    Place place;
    place.record = row.record;
    // Without periods the result is not consulted, and a record with no real date still counts in
    // the figures.
    const bool dated = records::WriteIsoTimestamp(row.date, row.time, place.timestamp.data());
    if (every_) {
      if (!dated) {
        ++undated_;
        return;
      }
      // PeriodStart dereferences the record's moment, so the undated records must have been turned
      // away by now.
      const std::int64_t period = PeriodStart(row);
      // Compared before period_ moves on; back_at_ is set once, so it keeps the first step back.
      if (period_ && period < *period_ && back_at_ == 0) back_at_ = row.record;
      // Any change of period, forward or back, closes the open one. The rows must go out before
      // period_ is replaced, since they print it, and before this record's values are added. A
      // period no record falls in gets no rows.
      if (period_ && *period_ != period) Rows();
      period_ = period;
    }
    for (std::size_t i = 0; i < series_.size(); ++i) figures_[i].Take(ValueOf(row, i), place);
  }

  void Finish() override {
    // Without periods the rows are written even when no record came, each with a count of 0. With
    // periods there is nothing to write unless a dated record opened one.
    if (!every_ || period_) Rows();
    csv_.Finish();
    if (undated_ > 0) {
      std::fprintf(stderr,
                   "veltrane-data: warning: %s: %lld records without a real date and time are "
                   "left out of the periods\n",
                   data_name_.c_str(), static_cast<long long>(undated_));
    }
    // Rows already written cannot take in the later records of their period: the analyst is told
    // to merge them (by period_start), as periods are not held back to the end.
    if (back_at_ > 0) {
      std::fprintf(stderr,
                   "veltrane-data: warning: %s: the records' time goes back to an earlier period "
                   "at record %lld: such a period has a row for each time the records pass "
                   "through it\n",
                   data_name_.c_str(), static_cast<long long>(back_at_));
    }
  }

 private:
  static std::string ShortName(const channels::ChannelTable& table, int channel) {
    const std::string& name = table[channel].ShortSymbolName;
    // For a name that is empty or all blanks, find_last_not_of gives npos, and npos + 1 wraps to
    // 0, which leaves an empty name.
    return text::Utf8OfCp437(name.substr(0, name.find_last_not_of(' ') + 1));
  }

  // The energy balance's series: joules in and out of each record, their difference, and the
  // joule sum of the run (channel 69) when it is not chosen already.
  void AddEnergy(const channels::ChannelTable& table) {
    series_.push_back({"joules_in", "", kJoulesIn});
    series_.push_back({"joules_out", "", kJoulesOut});
    series_.push_back({"joules_net", "", kJoulesNet});
    const int sum = channels::kJouleSumChannel;
    const bool chosen = std::any_of(series_.begin(), series_.end(),
                                    [&](const Series& series) { return series.source == sum; });
    if (!chosen) series_.push_back({"ch" + std::to_string(sum), ShortName(table, sum), sum});
  }

  // A source of 0 or more indexes the row's values; the energy figures have negative sources, so
  // they cannot clash with a channel.
  float ValueOf(const batch::ReplayRow& row, std::size_t index) const {
    switch (const int source = series_[index].source) {
      case kJoulesIn:
        return row.joules_in;
      case kJoulesOut:
        return row.joules_out;
      case kJoulesNet:
        return row.joules_in - row.joules_out;
      default:
        return row.values[static_cast<std::size_t>(source)];
    }
  }

  std::int64_t PeriodStart(const batch::ReplayRow& row) const {
    const records::CivilSeconds moment = *records::RecordMoment(row.date, row.time);
    const std::int64_t period = *every_;
    // Integer division rounds toward zero, so moments before 0 need the shift to round down. With
    // a period of 3600, moment 3700 gives 3600, and moment -1 gives (-1 - 3600 + 1) / 3600 = -1, a
    // period starting at -3600.
    return (moment >= 0 ? moment / period : (moment - period + 1) / period) * period;
  }

  // The headings stand in the order in which Rows and Row write their fields; a change to one
  // needs the same change to the other.
  void Header() {
    if (every_) csv_.Text("period_start");
    for (const char* heading :
         {"channel", "short_name", "count", "mean", "std", "min", "min_record", "min_timestamp",
          "max", "max_record", "max_timestamp", "first", "last", "sum", "non_finite"}) {
      csv_.Text(heading);
    }
    csv_.EndRow();
  }

  void Rows() {
    for (std::size_t i = 0; i < series_.size(); ++i) {
      if (every_) csv_.Text(records::IsoTimestamp(*period_));
      csv_.Text(series_[i].label);
      csv_.Text(series_[i].short_name);
      Row(figures_[i]);
      // Cleared here so that the next period starts from nothing.
      figures_[i] = Figures{};
    }
  }

  void Row(const Figures& f) {
    csv_.Integer(f.count);
    if (f.count == 0) {
      // The ten fields from mean to last stay empty; sum and non_finite follow, so the row keeps
      // its full width.
      for (int field = 0; field < 10; ++field) csv_.Text("");
      csv_.Integer(0);
      csv_.Integer(f.non_finite);
      csv_.EndRow();
      return;
    }
    const auto count = static_cast<double>(f.count);
    Double(csv_, MeanOf(f.sum, count));
    // For one value the divisor n (n - 1) would be 0.
    if (f.count > 1) {
      Double(csv_, SampleDeviationOf(f.sum, f.squares, count));
    } else {
      csv_.Text("");
    }
    csv_.Single(f.low);
    csv_.Integer(f.low_at.record);
    Timestamp(csv_, f.low_at);
    csv_.Single(f.high);
    csv_.Integer(f.high_at.record);
    Timestamp(csv_, f.high_at);
    csv_.Single(f.first);
    csv_.Single(f.last);
    Double(csv_, f.sum.Rounded());
    csv_.Integer(f.non_finite);
    csv_.EndRow();
  }

  std::optional<std::int64_t> every_;
  std::vector<batch::ChannelChoice> choices_;
  std::string constants_name_;
  std::string data_name_;
  batch::CommandOutput& out_;
  // Built from out_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  CsvWriter csv_{out_};
  // A row's source: a display channel, or one of the energy balance's figures.
  static constexpr int kJoulesIn = -1;
  static constexpr int kJoulesOut = -2;
  static constexpr int kJoulesNet = -3;
  struct Series {
    std::string label;  // the channel column
    std::string short_name;
    int source = 0;
  };

  bool energy_;
  std::vector<Series> series_;
  std::vector<Figures> figures_;
  // The start of the period whose figures are being gathered; none until the first dated record.
  std::optional<std::int64_t> period_;
  std::int64_t undated_ = 0;
  std::int64_t back_at_ = 0;  // the first record whose period is earlier than the one before
};

}  // namespace

// Splits the text into a leading whole number and the rest, which must match a unit exactly.
// "30min" gives 30 × 60 = 1800 and "90" gives 90, while "1.5h" leaves ".5h" and is no period. Zero
// and negative numbers are refused.
std::optional<std::int64_t> StatsPeriodOf(const std::string& text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || number <= 0) return std::nullopt;
  const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  struct Unit {
    std::string_view name;
    std::int64_t seconds;
  };
  for (const Unit& u : {Unit{"", 1}, Unit{"s", 1}, Unit{"min", 60}, Unit{"m", 60}, Unit{"h", 3600},
                        Unit{"d", 86400}}) {
    // The bound is divided rather than the number multiplied, so the product cannot overflow. It
    // caps a period at 2^40 seconds: for "d" the largest number taken is 12725829.
    if (unit == u.name && number <= (std::int64_t{1} << 40) / u.seconds) return number * u.seconds;
  }
  return std::nullopt;
}

// All the work happens inside ReplayDataFile, with stats as its only sink. It keeps a reference to
// `out`, which must therefore stay alive until the replay returns.
void WriteChannelStats(const StatsOptions& options, batch::CommandOutput& out) {
  ChannelStats stats(options, out);
  const std::unique_ptr<batch::CommandOutput> no_screen_text = batch::OpenCommandOutput("");
  batch::ReplayRowSink* const sinks[] = {&stats};
  batch::ReplayDataFile(options.replay, *no_screen_text, sinks);
}

}  // namespace veltrane::tables
