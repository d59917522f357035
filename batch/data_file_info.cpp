// SPDX-License-Identifier: MIT
#include "batch/data_file_info.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "batch/command_input.h"
#include "platform/runtime/escaped_text.h"
#include "platform/text/cp437_text.h"
#include "records/clock_steps.h"

namespace veltrane::batch {

namespace {

// Summarises a data file in one pass and prints the summary as text or JSON. ReadDataFileInfo
// pulls records from the stream into a Gatherer, which updates the counts in the caller's
// DataFileInfo as it goes and fills in the clock steps and timestamps in Finish. The two printing
// functions work from the finished DataFileInfo alone. Field cuts fixed-width pieces out of a
// record without copying, so its views last only as long as the record's bytes.
std::string_view Field(std::span<const std::uint8_t, records::kDataRecordLength> bytes,
                       std::size_t at, std::size_t length) {
  return {reinterpret_cast<const char*>(bytes.data() + at), length};
}

// A record starts with its date, followed directly by the time and then the comment, so each
// offset is the sum of the lengths before it.
constexpr std::size_t kTimeAt = records::kDateLength;
constexpr std::size_t kCommentAt = kTimeAt + records::kTimeLength;

// The figures of the records as they come.
class Gatherer {
 public:
  // Keeps a reference, so the DataFileInfo must outlive the Gatherer.
  explicit Gatherer(DataFileInfo& info) : info_(info) {}

  void Take(const StreamRecord& record) {
    const std::int32_t clock = records::RunClockOf(record.bytes);
    // The count is tested before it goes up, so only the first record sets first_clock. From here
    // on the count includes the current record, which the comment test below relies on.
    if (info_.records++ == 0) info_.first_clock = clock;
    info_.last_clock = clock;
    steps_.Take(clock);
    TakeMoment(record);
    const std::string_view comment = Field(record.bytes, kCommentAt, records::kCommentLength);
    // An entry marks where a comment starts, not each distinct comment: A, A, B, A in records 1 to
    // 4 gives entries at 1, 3 and 4. Raw bytes are compared, so the conversion to UTF-8 runs only
    // on a change.
    if (info_.records == 1 || comment != comment_) {
      // Copied, because the view points into a record that is gone by the next call.
      comment_.assign(comment);
      info_.comments.push_back({record.number, text::Utf8OfField(comment)});
    }
  }

  void Finish() {
    info_.clock_step = steps_.Most();
    info_.other_steps = steps_.Others();
    // Without a dated record, first and last stay empty, which the output shows as "none" or null.
    if (dated_) {
      info_.first = Formatted(first_);
      info_.last = Formatted(last_);
    }
  }

 private:
  void TakeMoment(const StreamRecord& record) {
    const std::string_view date = Field(record.bytes, 0, records::kDateLength);
    const std::string_view time = Field(record.bytes, kTimeAt, records::kTimeLength);
    const std::optional<records::CivilSeconds> moment = moments_.Of(date, time);
    // An undated record leaves first_ and last_ alone, so the next dated one is compared with the
    // last dated one before it.
    if (!moment) {
      if (info_.undated++ == 0) info_.first_undated = record.number;
      return;
    }
    // Must come before last_ is replaced. Each moment is compared with its predecessor, not with
    // the latest so far: 100, 90, 95 counts one step back. Equal moments count none.
    if (dated_ && *moment < last_.moment) ++info_.backward;
    last_ = {record.number, *moment};
    // last_ already holds this record, so a file with a single dated record has the same first and
    // last.
    if (!dated_) {
      first_ = last_;
      dated_ = true;
    }
  }

  // A record's moment: only the first and the last are written out, so only they are formatted.
  struct Moment {
    std::int64_t record = 0;
    records::CivilSeconds moment = 0;
  };

  static DatedRecord Formatted(const Moment& dated) {
    return {dated.record, records::IsoTimestamp(dated.moment)};
  }

  DataFileInfo& info_;
  records::ClockSteps steps_;
  records::RecordMoments moments_;
  // No optionals: on every record's path g++ would keep them in memory, not in registers.
  bool dated_ = false;
  Moment first_;
  Moment last_;
  std::string comment_;
};

std::string Dated(const std::optional<DatedRecord>& dated) {
  if (!dated) return "none";
  return dated->timestamp + " (record " + std::to_string(dated->record) + ")";
}

nlohmann::json DatedJson(const std::optional<DatedRecord>& dated) {
  if (!dated) return nullptr;
  return {{"record", dated->record}, {"timestamp", dated->timestamp}};
}

}  // namespace

DataFileInfo ReadDataFileInfo(const std::string& file_name, const RecordSelection& selection,
                              bool strict) {
  // Strict reading makes the stream refuse damage; otherwise it reads on quietly.
  RecordStream stream(file_name, selection, strict ? Damage::Refuse : Damage::Quiet);
  DataFileInfo info;
  info.name = InputName(file_name);
  Gatherer gatherer(info);
  while (const std::optional<StreamRecord> record = stream.Next()) gatherer.Take(*record);
  gatherer.Finish();
  info.compressed = stream.Compressed();
  info.partial_bytes = stream.PartialBytes();
  return info;
}

std::string DataFileInfoText(const DataFileInfo& info) {
  // Names and comments come from outside: on a terminal they must not drive it.
  std::string text =
      runtime::EscapedForALine(info.name) + ": " + std::to_string(info.records) + " records\n";
  const auto line = [&](const char* key, const std::string& value) {
    text += "  ";
    text += key;
    text += ": " + value + "\n";
  };
  line("first", Dated(info.first));
  line("last", Dated(info.last));
  // With no records the clock values were never set, so the line is left out.
  if (info.records > 0) {
    std::string clock =
        std::to_string(info.first_clock) + " to " + std::to_string(info.last_clock) + " s";
    // With first clock 0, last 600, step 10 and two others this reads "0 to 600 s, step 10 s (2
    // other steps)".
    if (info.clock_step) {
      clock += ", step " + std::to_string(*info.clock_step) + " s";
      if (info.other_steps > 0) clock += " (" + std::to_string(info.other_steps) + " other steps)";
    }
    line("run clock", clock);
  }
  line("undated", info.undated == 0 ? "0"
                                    : std::to_string(info.undated) + " (the first record " +
                                          std::to_string(info.first_undated) + ")");
  if (info.backward > 0) line("time goes back", std::to_string(info.backward) + " times");
  line("partial bytes", std::to_string(info.partial_bytes));
  line("compressed", info.compressed ? "gzip" : "no");
  line("comments", std::to_string(info.comments.size()));
  for (const CommentStart& comment : info.comments) {
    text += "    " + std::to_string(comment.record) + ": " +
            runtime::EscapedForALine(comment.text) + "\n";
  }
  return text;
}

// The result is an array even for one file, and "[]" for none.
std::string DataFileInfoJson(const std::vector<DataFileInfo>& infos) {
  nlohmann::json all = nlohmann::json::array();
  for (const DataFileInfo& info : infos) {
    nlohmann::json comments = nlohmann::json::array();
    for (const CommentStart& comment : info.comments) {
      comments.push_back({{"record", comment.record}, {"text", comment.text}});
    }
    // Every key is present for every file: a value that does not apply is null, where the text
    // form drops it or words it differently.
    all.push_back({
        {"file", info.name},
        {"records", info.records},
        {"first", DatedJson(info.first)},
        {"last", DatedJson(info.last)},
        {"first_elapsed_seconds", info.records > 0 ? nlohmann::json(info.first_clock) : nullptr},
        {"last_elapsed_seconds", info.records > 0 ? nlohmann::json(info.last_clock) : nullptr},
        {"elapsed_step", info.clock_step ? nlohmann::json(*info.clock_step) : nullptr},
        {"other_steps", info.other_steps},
        {"undated", info.undated},
        {"first_undated", info.undated > 0 ? nlohmann::json(info.first_undated) : nullptr},
        {"time_goes_back", info.backward},
        {"partial_bytes", info.partial_bytes},
        {"compressed", info.compressed},
        {"comments", comments},
    });
  }
  return all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace veltrane::batch
