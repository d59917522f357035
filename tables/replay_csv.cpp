// SPDX-License-Identifier: MIT
#include "tables/replay_csv.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/text/cp437_text.h"
#include "records/record_timestamp.h"
#include "tables/count_texts.h"

namespace veltrane::tables {

namespace {

// Rows printed together on one thread: about 750 KB of text on widely varying values.
constexpr std::size_t kRowsPerBlock = 1024;

// Null `names` or `units`, or an empty string in them, drops that part alone, so all four
// combinations work. The name is converted from code page 437; the unit is added as it stands.
// Quoting is left to the CsvWriter that takes the heading.
std::string ChannelHeading(int channel, const channels::ChannelTable* names,
                           const channels::limits::ChannelLimits* units) {
  std::string heading = "ch" + std::to_string(channel);
  if (names != nullptr && !(*names)[channel].ShortSymbolName.empty()) {
    heading += ":" + text::Utf8OfCp437((*names)[channel].ShortSymbolName);
  }
  if (units != nullptr && !(*units)[channel].unit.empty()) {
    heading += "[" + (*units)[channel].unit + "]";
  }
  return heading;
}

}  // namespace

// Prints a row's values; the count tables are shared by every thread that prints.
class ReplayCsv::Printer {
 public:
  // Members are initialized in the order they are declared, not as listed here: `chosen_` must
  // stay declared before `count_channels_`, which is computed from it, and that before `counts_`.
  // The parameter `chosen` is already moved from by then, so the member is read.
  Printer(std::vector<int> chosen, const channels::ChannelTable& table, bool comments,
          const RecordEvents* events)
      : comments_(comments),
        events_(events),
        chosen_(std::move(chosen)),
        count_channels_(CountChannels(chosen_)),
        counts_(table, count_channels_) {}

  // Asks the memory for the count texts of a row ahead of Print: rows of widely varying counts read
  // entries all over the tables, and asked for a row early they have arrived when it is printed.
  void Prefetch(const ReplayCsvValues& values) const {
    for (const int channel : count_channels_) {
      counts_.Prefetch(channel, values.counts[static_cast<std::size_t>(channel)]);
    }
  }

  // The fields must come in the order of ReplayCsvHeader, under the same two conditions (comments,
  // events). Nothing ties the two together, so a column added here needs its heading there.
  void Print(const ReplayCsvValues& values, CsvWriter& out) const {
    out.Integer(values.record);
    Moment(values, out);
    if (comments_) {
      std::string scratch;
      out.Text(text::Utf8OfField({values.comment.data(), values.comment.size()}, scratch));
    }
    out.Integer(values.elapsed_seconds);
    out.Single(values.gas);
    for (const int channel : chosen_) {
      const auto index = static_cast<std::size_t>(channel);
      // Below 64 the raw count picks a ready text. From 64 up the number is a computed single,
      // kept from index 0: channel 71 is derived[7].
      if (channel < channels::kConverterInputCount) {
        counts_.Write(channel, values.counts[index], out);
      } else {
        out.Single(values.derived[index - channels::kConverterInputCount]);
      }
    }
    out.Single(values.joules_in);
    out.Single(values.joules_out);
    out.Single(values.channel80);
    if (events_ != nullptr) {
      // A record without an event still writes an empty field, so that its row has as many columns
      // as the header.
      const auto event = events_->find(values.record);
      out.Text(event == events_->end() ? std::string_view() : std::string_view(event->second));
    }
    out.EndRow();
  }

 private:
  // The timestamp (empty where the record's date or time is no real one), then the date and time
  // fields as the dump writes them.
  static void Moment(const ReplayCsvValues& values, CsvWriter& out) {
    const std::string_view date(values.date.data(), values.date.size());
    const std::string_view time(values.time.data(), values.time.size());
    // The timestamp is written straight into the writer's buffer. Wrote takes the end of what was
    // put there, so handing back `at` itself makes the field empty.
    char* const at = out.Room(records::kIsoTimestampLength);
    out.Wrote(records::WriteIsoTimestamp(date, time, at) ? at + records::kIsoTimestampLength : at);
    out.Text(text::Utf8OfField(date));
    out.Text(text::Utf8OfField(time));
  }

  // Keeps the order of `chosen`. It is static because it runs while the Printer is still being
  // constructed.
  static std::vector<int> CountChannels(const std::vector<int>& chosen) {
    std::vector<int> converter;
    for (const int channel : chosen) {
      if (channel < channels::kConverterInputCount) converter.push_back(channel);
    }
    return converter;
  }

  bool comments_;
  const RecordEvents* events_;  // read only, by every thread that prints
  std::vector<int> chosen_;
  std::vector<int> count_channels_;  // the chosen channels below 64
  CountTexts counts_;
};

std::string ReplayCsvHeader(const std::vector<int>& chosen, const channels::ChannelTable* names,
                            bool comments, const channels::limits::ChannelLimits* units,
                            bool events) {
  CsvWriter header;
  for (const char* heading : {"record", "timestamp", "date", "time"}) header.Text(heading);
  if (comments) header.Text("comment");
  for (const char* heading : {"elapsed_seconds", "gas"}) header.Text(heading);
  for (const int channel : chosen) header.Text(ChannelHeading(channel, names, units));
  header.Text("joules_in");
  header.Text("joules_out");
  header.Text(ChannelHeading(80, names, units));
  if (events) header.Text("event");
  header.EndRow();
  // Copied into a string because the writer that holds the text ends with this function.
  return std::string(header.Buffered());
}

ReplayCsv::ReplayCsv(batch::CommandOutput& out, std::vector<int> chosen,
                     const channels::ChannelTable& table, bool names,
                     const channels::limits::ChannelLimits* units, int jobs, bool comments,
                     const RecordEvents* events)
    : comments_(comments) {
  // The header goes out before `chosen` is moved into the printer on the next statement.
  out.Write(ReplayCsvHeader(chosen, names ? &table : nullptr, comments, units, events != nullptr));
  printer_ = std::make_unique<const Printer>(std::move(chosen), table, comments, events);
  // The lambda holds a plain pointer to the printer, which must therefore exist before the rows
  // and outlive them.
  rows_.emplace(
      jobs, kRowsPerBlock,
      [printer = printer_.get()](std::span<const ReplayCsvValues> rows, CsvWriter& text) {
        // The first row has none before it to be fetched behind. Of three rows the order is: fetch
        // 0, fetch 1, print 0, fetch 2, print 1, print 2.
        if (!rows.empty()) printer->Prefetch(rows.front());
        for (std::size_t row = 0; row < rows.size(); ++row) {
          if (row + 1 < rows.size()) printer->Prefetch(rows[row + 1]);
          printer->Print(rows[row], text);
        }
      },
      out);
}

// Defined here because deleting the Printer needs its full type, which the header only declares.
ReplayCsv::~ReplayCsv() = default;

void ReplayCsv::Row(const batch::ReplayRow& row) {
  // With one job this prints the row before and hands back the same item, still holding old
  // values. A field added to ReplayCsvValues must therefore be assigned below.
  ReplayCsvValues& values = rows_->Next();
  values.record = row.record;
  std::copy_n(row.date.begin(), std::min(row.date.size(), values.date.size()), values.date.begin());
  std::copy_n(row.time.begin(), std::min(row.time.size(), values.time.size()), values.time.begin());
  if (comments_) {
    std::copy_n(row.comment.begin(), std::min(row.comment.size(), values.comment.size()),
                values.comment.begin());
  }
  values.elapsed_seconds = row.elapsed_seconds;
  values.gas = row.gas;
  // The row is printed after this call has returned, so the counts themselves are copied, not the
  // pointer.
  values.counts = *row.counts;
  // The first 64 values are skipped, since those channels print from their counts.
  std::copy(row.values.begin() + channels::kConverterInputCount, row.values.end(),
            values.derived.begin());
  values.joules_in = row.joules_in;
  values.joules_out = row.joules_out;
  values.channel80 = row.channel80;
}

void ReplayCsv::Finish() { rows_->Finish(); }

ReplayCsvOutput::ReplayCsvOutput(ReplayCsvChoice choice) : choice_(std::move(choice)) {}

ReplayCsvOutput::~ReplayCsvOutput() = default;

void ReplayCsvOutput::Start(const channels::ChannelTable& table) {
  const RowColumns& columns = choice_.columns;
  // The units are read before the output is opened, so a bad limits file fails the replay before
  // there is any output.
  const std::optional<channels::limits::ChannelLimits> units = UnitsAskedFor(columns);
  out_ = batch::OpenCommandOutput(choice_.file);
  // The CSV keeps references into `*out_` and the events of `choice_`; both are declared before
  // `csv_` and so outlive it. `units` may be local, as it is used for the header alone.
  csv_.emplace(*out_, ChannelsOf(columns, table), table, choice_.names, units ? &*units : nullptr,
               columns.jobs, columns.comments, columns.events.get());
}

}  // namespace veltrane::tables
