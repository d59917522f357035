// Data records as CSV rows: the record number, the text fields trimmed, the run clock, the gas and
// channel-33 singles as their shortest decimal, and the 64 converter counts.
#pragma once

#include <cstdint>
#include <string>

#include "records/data_record.h"
#include "tables/csv_writer.h"

namespace veltrane::app {

// "record,date,time,comment,elapsed_seconds,gas,ch33_value,count0,...,count63" and the line end.
std::string DataDumpHeader();

// The row of record `number` (1-based). Trailing blanks and NUL bytes of the text fields are cut;
// their other bytes are written as UTF-8 (see Utf8OfCp437).
void DataDumpRow(std::int64_t number, const records::DataRecord& record, CsvWriter& out);

}  // namespace veltrane::app
