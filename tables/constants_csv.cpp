// SPDX-License-Identifier: MIT
#include "tables/constants_csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "channels/constants_file.h"
#include "platform/format/number_text.h"
#include "platform/format/text_to_number.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/cp437_text.h"
#include "tables/csv.h"
#include "tables/csv_writer.h"

namespace veltrane::tables {

namespace {

using channels::ChannelRecord;
using channels::ChannelTable;
using channels::kChannelCount;
using channels::kSlotCount;
using runtime::ErrorCode;
using runtime::RuntimeError;

// The entry at index n names slot n in refusals. The order must match both the slots and the
// columns of kConstantsCsvHeader.
constexpr std::array<std::string_view, kSlotCount> kSlotColumns = {
    "offset_volts", "scale_factor",    "plot_center", "plot_full_scale",
    "plot_color",   "current_reading", "spare6",      "spare7"};
// The channel and its two names come before the slots, which makes 11 fields; the units columns,
// when present, are fields 11 to 13.
constexpr std::size_t kFieldCount = 3 + kSlotCount;
constexpr std::size_t kUnitsFieldCount = 3;

// True for empty text too, so a number that fills its whole field passes.
bool OnlyBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "nan", "inf", "-inf" or "+inf" in any letter case, as pandas and this tool's other CSVs write
// them.
bool NotFinite(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a char beyond ASCII can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "nan" || lower == "inf" || lower == "infinity";
}

// One data row being read into the table; every refusal names the row's line.
class RowReader {
 public:
  // Keeps references to the record and the file name, so a reader serves one row and must not
  // outlive either.
  RowReader(const CsvRecord& record, const std::string& file_name)
      : record_(record), file_name_(file_name) {}

  // Must run before the other readers, which index the fields without checking that they exist.
  void CheckFieldCount(std::size_t expected) const {
    if (record_.fields.size() == expected) return;
    Fail(std::to_string(expected) + " fields expected, found " +
         std::to_string(record_.fields.size()));
  }

  // Only for rows checked against the wider field count. The exception from LimitOfFields carries
  // no place, so it is turned into a refusal with the row's line.
  channels::limits::ChannelLimit Limit() const {
    try {
      return channels::limits::LimitOfFields(record_.fields[kFieldCount],
                                             record_.fields[kFieldCount + 1],
                                             record_.fields[kFieldCount + 2]);
    } catch (const std::invalid_argument& refused) {
      Fail(refused.what());
    }
  }

  // Text that is not one to three digits becomes kChannelCount, so the single range check refuses
  // it together with numbers that are too large. The length limit also keeps std::stoi from
  // overflowing. " 7 " and "007" both give 7, while "128" and "-1" are refused.
  int Channel() const {
    const std::string_view text = TrimBlanks(record_.fields[0]);
    const bool digits =
        !text.empty() && text.size() <= 3 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int channel = digits ? std::stoi(std::string(text)) : kChannelCount;
    if (channel >= kChannelCount) {
      Fail("channel \"" + record_.fields[0] + "\" is not a whole number from 0 to 127");
    }
    return channel;
  }

  // Converted first, then tested, because CanStoreName must judge the code page 437 bytes that go
  // into the table.
  std::string Name(std::size_t field, std::string_view column) const {
    std::string name;
    try {
      name = text::Cp437OfUtf8(record_.fields[field]);
    } catch (const std::invalid_argument& error) {
      Fail(std::string(column) + " " + error.what());
    }
    if (!channels::CanStoreName(name)) {
      Fail(std::string(column) + std::string(channels::kUnstorableName));
    }
    return name;
  }

  float Number(std::size_t field, std::string_view column) const {
    const std::string& text = record_.fields[field];
    format::ParsedNumber parsed;
    try {
      parsed = format::ParseNumber(text);
    } catch (const RuntimeError& error) {
      Fail(std::string(column) + " \"" + text + "\": " + std::string(error.Message()));
    }
    // Asked before the general test below, so that "nan" or "-inf" is refused with the reason a
    // constants file cannot hold it.
    if (NotFinite(TrimBlanks(text))) {
      Fail(std::string(column) + " \"" + text +
           "\": a constants file cannot hold NaN or an infinity (the program would read 0)");
    }
    // Digits must have been read and only blanks may follow them: "1.5 " is taken, while "1.5x"
    // and an empty field are refused.
    if (!parsed.has_digits || !OnlyBlanks(std::string_view(text).substr(parsed.consumed))) {
      Fail(std::string(column) + " \"" + text + "\" is not a number");
    }
    return parsed.value;
  }

  int Line() const { return record_.line; }

  // Being noreturn lets Limit end in a catch block without returning a value.
  [[noreturn]] void Fail(const std::string& detail) const {
    throw RuntimeError(ErrorCode::Refused, file_name_, record_.line, detail);
  }

 private:
  const CsvRecord& record_;
  const std::string& file_name_;
};

// A name the channel windows cannot edit is kept, with a warning: the file format allows it.
void WarnOfLength(const std::string& name, std::string_view column, std::size_t longest,
                  const std::string& file_name, int line, std::vector<std::string>* warnings) {
  // A null `warnings` means the caller wants none. The name is already in code page 437, one byte
  // to a character, so size() counts characters.
  if (warnings == nullptr || name.size() <= longest) return;
  warnings->push_back(file_name + ":" + std::to_string(line) + ": " + std::string(column) +
                      " has " + std::to_string(name.size()) +
                      " characters; the channel windows edit at most " + std::to_string(longest));
}

// Builds the record from a row whose field count has been checked. The first bad field throws, so
// no half-filled record is returned.
ChannelRecord ReadChannelRecord(const RowReader& row, const std::string& file_name,
                                std::vector<std::string>* warnings) {
  ChannelRecord channel_record;
  channel_record.ShortSymbolName = row.Name(1, "short_name");
  channel_record.LongSymbolName = row.Name(2, "long_name");
  WarnOfLength(channel_record.ShortSymbolName, "short_name", channels::kShortNameLength, file_name,
               row.Line(), warnings);
  WarnOfLength(channel_record.LongSymbolName, "long_name", channels::kLongNameLength, file_name,
               row.Line(), warnings);
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const auto index = static_cast<std::size_t>(slot);
    // The slots follow the three leading fields: slot 0 is field 3 and slot 7 is field 10.
    channel_record.Slot(slot) = row.Number(3 + index, kSlotColumns[index]);
  }
  return channel_record;
}

// Notes the row's line for its channel; a second row for a channel is refused.
void CheckFirstRowOf(int channel, const RowReader& row, std::array<int, kChannelCount>& row_lines) {
  // A reference into the array, so the assignment at the end records the row. 0 stands for no row
  // yet, which works because line numbers start at 1.
  int& line = row_lines[static_cast<std::size_t>(channel)];
  if (line != 0) {
    row.Fail("channel " + std::to_string(channel) + " comes again (first on line " +
             std::to_string(line) + ")");
  }
  line = row.Line();
}

std::string UnitsHeader() {
  return std::string(kConstantsCsvHeader) + "," + std::string(kUnitsCsvColumns);
}

// Whether the header ends in the units columns.
bool CheckHeader(CsvReader& reader, const std::string& file_name) {
  CsvRecord header;
  const bool read = reader.Next(header);
  // The parsed header is written out again before it is compared, so quoted column names and
  // either kind of line end match as well. Empty input gives an empty row, which matches neither
  // header and is refused.
  const std::string row = read ? CsvRow(header.fields) : std::string();
  if (row == std::string(kConstantsCsvHeader) + std::string(kCsvLineEnd)) return false;
  if (row == UnitsHeader() + std::string(kCsvLineEnd)) return true;
  throw RuntimeError(ErrorCode::Refused, file_name, 1,
                     "the first line must be the header " + std::string(kConstantsCsvHeader) +
                         " (and ," + std::string(kUnitsCsvColumns) + " for units and limits)");
}

void CheckEveryChannel(const std::array<int, kChannelCount>& row_lines,
                       const std::string& file_name) {
  const auto missing = std::count(row_lines.begin(), row_lines.end(), 0);
  if (missing == 0) return;
  const auto first = std::find(row_lines.begin(), row_lines.end(), 0) - row_lines.begin();
  std::string detail = "no row for channel " + std::to_string(first);
  if (missing > 1) detail += " (" + std::to_string(missing) + " channels have none)";
  throw RuntimeError(ErrorCode::Refused, file_name, 0, detail);
}

}  // namespace

// The rows are gathered in memory first and the header is put in front at the end. Names go from
// code page 437 to UTF-8, the reverse of what RowReader::Name does on the way in.
std::string ConstantsCsv(const ChannelTable& table, const channels::limits::ChannelLimits* limits) {
  CsvWriter rows;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const ChannelRecord& row = table[channel];
    rows.Integer(channel);
    rows.Text(text::Utf8OfCp437(row.ShortSymbolName));
    rows.Text(text::Utf8OfCp437(row.LongSymbolName));
    for (int slot = 0; slot < kSlotCount; ++slot) rows.Text(format::NumberText(row.Slot(slot)));
    if (limits != nullptr) {
      const channels::limits::ChannelLimit& limit = (*limits)[channel];
      rows.Text(limit.unit);
      rows.Text(channels::limits::LimitText(limit.low));
      rows.Text(channels::limits::LimitText(limit.high));
    }
    rows.EndRow();
  }
  // Decided by the same null test as the fields in the loop, so the header and the rows agree on
  // the number of columns.
  const std::string header = limits != nullptr ? UnitsHeader() : std::string(kConstantsCsvHeader);
  return header + std::string(kCsvLineEnd) + std::string(rows.Buffered());
}

// A CSV with units columns is accepted here too: they are checked like the rest and then dropped.
ChannelTable TableFromCsv(std::string_view csv, const std::string& file_name,
                          std::vector<std::string>* warnings) {
  return ReadConstantsCsv(csv, file_name, warnings).table;
}

CsvConstants ReadConstantsCsv(std::string_view csv, const std::string& file_name,
                              std::vector<std::string>* warnings) {
  // A byte-order mark left in place would become part of the first column name, and the header
  // would not match.
  CsvReader reader(text::WithoutByteOrderMark(csv), file_name);
  CsvConstants read;
  // From here on, whether limits holds a value decides the number of fields expected and whether
  // each row's limit is read.
  if (CheckHeader(reader, file_name)) read.limits.emplace();
  const std::size_t fields = kFieldCount + (read.limits ? kUnitsFieldCount : 0);
  std::array<int, kChannelCount> row_lines{};  // the line of each channel's row, 0 while none
  CsvRecord record;
  while (reader.Next(record)) {
    const RowReader row(record, file_name);
    // The order matters: the field count makes the indexing valid, and the channel must be known
    // and new before its entry in the table is written.
    row.CheckFieldCount(fields);
    const int channel = row.Channel();
    CheckFirstRowOf(channel, row, row_lines);
    read.table[channel] = ReadChannelRecord(row, file_name, warnings);
    if (read.limits) (*read.limits)[channel] = row.Limit();
  }
  // Can only be asked once all rows are read, as they may come in any order. Since repeated
  // channels are refused above, passing it means each channel has exactly one row. Warnings added
  // before a refusal stay in the caller's vector.
  CheckEveryChannel(row_lines, file_name);
  return read;
}

}  // namespace veltrane::tables
