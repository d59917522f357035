// SPDX-License-Identifier: MIT
// Data records as CSV rows: the record number, the text fields trimmed, the run clock, the gas and
// channel-33 singles as their shortest decimal, and the 64 converter counts.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "records/data_record.h"
#include "tables/csv_writer.h"
#include "tables/ordered_rows.h"
#include "tables/run_log_reader.h"

namespace veltrane::tables {

// "record,date,time,comment,elapsed_seconds,gas,ch33_value,count0,...,count63" and the line end.
// With `events`, an event column ends it (see ReplayCsvHeader).
std::string DataDumpHeader(bool events = false);

// The row of record `number` (1-based). Trailing blanks and NUL bytes of the text fields are cut;
// their other bytes are written as UTF-8 (see Utf8OfCp437).
// With `events`, the record's latest event (empty for none) ends the row.
void DataDumpRow(std::int64_t number, const records::DataRecord& record, CsvWriter& out,
                 const RecordEvents* events = nullptr);

// The dump of a stream of records to `out`: the header at once, then a row per record. With more
// than one job the rows are printed in blocks on `jobs` - 1 other threads and written in their
// order; the bytes are the same for any number.
class DataDumpCsv {
 public:
  // `events`: the run log's latest event of each record, in a last column.
  DataDumpCsv(batch::CommandOutput& out, int jobs, const RecordEvents* events = nullptr);
  ~DataDumpCsv();
  DataDumpCsv(const DataDumpCsv&) = delete;
  DataDumpCsv& operator=(const DataDumpCsv&) = delete;

  void Row(std::int64_t number, std::span<const std::uint8_t, records::kDataRecordLength> bytes);
  // Hands on what is left and finishes the output. Raises what the output raised.
  void Finish();

 private:
  struct Item {
    std::int64_t number = 0;
    records::DataRecordBytes bytes{};
  };

  OrderedRows<Item> rows_;
};

}  // namespace veltrane::tables
