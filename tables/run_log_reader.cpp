// SPDX-License-Identifier: MIT
#include "tables/run_log_reader.h"

#include <charconv>
#include <filesystem>

#include "batch/command_input.h"
#include "platform/files/host_name.h"
#include "platform/runtime/runtime_error.h"
#include "recording/run_log.h"
#include "tables/csv.h"

namespace veltrane::tables {

namespace {

// Finds the run log beside a data file, reads it into entries and folds these into one text per
// record. ReadRunLog checks the header, then gives each later line to a CsvReader of its own and
// to EntryOf, which takes a row whole or not at all. A wrong header ends the reading with an
// error; a broken row costs just itself. LatestEventOfRecords relies on the entries standing in
// the file's order.
constexpr std::size_t kFields = 5;

// The number must fill the whole text: "12x" stops at the x and is refused. from_chars skips no
// blanks and takes no plus sign, so " 12" and "+12" are refused too.
template <typename Number>
bool ReadWhole(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

// The timestamp is taken as it stands, unchecked; the record, the clock, the event and the detail
// must be valid.
std::optional<RunLogEntry> EntryOf(const CsvRecord& row) {
  if (row.fields.size() != kFields) return std::nullopt;
  std::int64_t record = 0;
  double elapsed_seconds = 0.0;
  if (!ReadWhole(row.fields[1], record) || !ReadWhole(row.fields[2], elapsed_seconds) ||
      row.fields[3].empty()) {
    return std::nullopt;
  }
  std::optional<std::vector<recording::DetailField>> detail = recording::ParseDetail(row.fields[4]);
  if (!detail) return std::nullopt;
  // Made whole at once: filled in field by field, a release build's g++ 12 warns of an
  // uninitialized string on the way out through the optional.
  return RunLogEntry{.line = row.line,
                     .timestamp = row.fields[0],
                     .record = record,
                     .elapsed_seconds = elapsed_seconds,
                     .event = row.fields[3],
                     .detail_text = row.fields[4],
                     .detail = std::move(*detail)};
}

}  // namespace

std::optional<std::string> RunLogEntry::Value(std::string_view key) const {
  // If a key stands twice, the first one counts.
  for (const recording::DetailField& field : detail) {
    if (field.key == key) return field.value;
  }
  return std::nullopt;
}

RecordEvents LatestEventOfRecords(const RunLog& log) {
  RecordEvents events;
  for (const RunLogEntry& entry : log.entries) {
    // Assigning replaces what an earlier entry of the same record left, so the last one stays. An
    // empty detail adds no trailing blank.
    events[entry.record] =
        entry.detail_text.empty() ? entry.event : entry.event + " " + entry.detail_text;
  }
  return events;
}

std::optional<std::string> RunLogBeside(const std::string& data_file) {
  if (batch::IsStandardStream(data_file)) return std::nullopt;
  const std::string name = recording::RunLogName(data_file);
  try {
    const std::filesystem::path found = files::FindExistingPath(name, name);
    // A directory of that name is no log either.
    if (!std::filesystem::is_regular_file(found)) return std::nullopt;
    return found.string();
  } catch (const runtime::RuntimeError&) {
    return std::nullopt;  // none, or several in other letter cases: no log to trust
  }
}

RunLog ReadRunLog(const std::string& path) {
  RunLog log;
  log.name = batch::InputName(path);
  const std::string text = batch::ReadInputText(path);
  // No field holds a line end (the detail writes control characters as %XX), so each line is a
  // row of its own, and a row cut short spoils no other.
  std::string_view rest = text;
  int line = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view row_text = rest.substr(0, end);
    // A last line without a line end is still read, and a line end at the very end starts no
    // further line.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++line;
    if (!row_text.empty() && row_text.back() == '\r') row_text.remove_suffix(1);
    if (line == 1) {
      if (row_text != recording::kRunLogHeader) {
        throw runtime::RuntimeError(runtime::ErrorCode::Refused, log.name, 1,
                                    "not a run log: its first line is not \"" +
                                        std::string(recording::kRunLogHeader) + "\"");
      }
      continue;
    }
    // Blank lines are counted but are not reported as broken.
    if (row_text.empty()) continue;
    std::optional<RunLogEntry> entry;
    try {
      CsvReader reader(row_text, log.name);
      CsvRecord row;
      if (reader.Next(row)) entry = EntryOf(row);
    } catch (const runtime::RuntimeError&) {
      entry.reset();
    }
    if (entry) {
      // The reader saw this one line alone, so its own line count is replaced by the file's.
      entry->line = line;
      log.entries.push_back(std::move(*entry));
    } else {
      log.broken_lines.push_back(line);
    }
  }
  // With an empty text the loop never ran, and the header was never checked.
  if (line == 0) {
    throw runtime::RuntimeError(runtime::ErrorCode::Refused, log.name, 1,
                                "not a run log: it is empty");
  }
  return log;
}

}  // namespace veltrane::tables
