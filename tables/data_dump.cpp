// SPDX-License-Identifier: MIT
#include "tables/data_dump.h"

#include <algorithm>

#include "channels/layout/channel_layout.h"
#include "platform/text/cp437_text.h"
#include "tables/count_digits.h"

namespace veltrane::tables {

// Turns raw data records into CSV rows under a fixed header. Row only copies a record's bytes into
// a slot of rows_; the function given to rows_ decodes a block of slots and prints each through
// DataDumpRow. Finish must follow the last Row, so that what is left is handed on. DataDumpHeader
// and DataDumpRow go through the same columns in the same order, so a change to one needs the
// other.
std::string DataDumpHeader(bool events) {
  CsvWriter header;
  for (const char* heading :
       {"record", "date", "time", "comment", "elapsed_seconds", "gas", "ch33_value"}) {
    header.Text(heading);
  }
  for (int n = 0; n < channels::kConverterInputCount; ++n) {
    header.Text("count" + std::to_string(n));
  }
  if (events) header.Text("event");
  header.EndRow();
  return std::string(header.Buffered());
}

void DataDumpRow(std::int64_t number, const records::DataRecord& record, CsvWriter& out,
                 const RecordEvents* events) {
  // Shared by the three text fields, so each is written out before the next is converted.
  std::string scratch;
  out.Integer(number);
  out.Text(text::Utf8OfField(record.date, scratch));
  out.Text(text::Utf8OfField(record.time, scratch));
  out.Text(text::Utf8OfField(record.comment, scratch));
  out.Integer(record.ElapsedSeconds);
  out.Single(record.GasValue);
  out.Single(record.channel33_value);
  const CountDigits& digits = CountDigits::Table();
  for (const std::int16_t count : record.counts) digits.Write(count, out);
  if (events != nullptr) {
    const auto event = events->find(number);
    // A record without an event still gets an empty field, so the row keeps the header's column
    // count.
    out.Text(event == events->end() ? std::string_view() : std::string_view(event->second));
  }
  out.EndRow();
}

namespace {

// Rows printed together on one thread: about 400 KB of text.
constexpr std::size_t kRowsPerBlock = 1024;

// The header goes first, before the rows' writer exists.
batch::CommandOutput& WithHeader(batch::CommandOutput& out, bool events) {
  out.Write(DataDumpHeader(events));
  return out;
}

}  // namespace

// Only the pointer to the events is kept, and it is read as blocks are printed, so the map must
// outlast the printing.
DataDumpCsv::DataDumpCsv(batch::CommandOutput& out, int jobs, const RecordEvents* events)
    : rows_(
          jobs, kRowsPerBlock,
          [events](std::span<const Item> items, CsvWriter& text) {
            // Local to the block, so threads printing different blocks share no record.
            records::DataRecord record;
            for (const Item& item : items) {
              records::DecodeDataRecord(item.bytes, record);
              DataDumpRow(item.number, record, text, events);
            }
          },
          WithHeader(out, events != nullptr)) {}

DataDumpCsv::~DataDumpCsv() = default;

void DataDumpCsv::Row(std::int64_t number,
                      std::span<const std::uint8_t, records::kDataRecordLength> bytes) {
  Item& item = rows_.Next();
  item.number = number;
  std::copy(bytes.begin(), bytes.end(), item.bytes.begin());
}

void DataDumpCsv::Finish() { rows_.Finish(); }

}  // namespace veltrane::tables
