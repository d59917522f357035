/*
 * Forms the CSV of a data file's records: a header, then one row per record, whose fields must
 * stay in the header's order because nothing else ties them together.
 */
#include "app/data_tool/data_dump.h"

#include <string_view>

namespace veltrane::app {

namespace {

// Drops trailing blanks and NULs but keeps inner ones; an all-blank field becomes empty. The
// result is a view into the caller's text.
std::string_view TrimmedText(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string DataDumpHeader() {
  CsvWriter header;
  for (const char* heading :
       {"record", "date", "time", "comment", "elapsed_seconds", "gas", "ch33_value"}) {
    header.Text(heading);
  }
  for (int n = 0; n < records::kCountChannels; ++n) header.Text("count" + std::to_string(n));
  header.EndRow();
  return std::string(header.Buffered());
}

void DataDumpRow(std::int64_t number, const records::DataRecord& record, CsvWriter& out) {
  out.Integer(number);
  out.Text(TrimmedText(record.Date));
  out.Text(TrimmedText(record.Time));
  out.Text(TrimmedText(record.Comment));
  out.Integer(record.ElapsedSeconds);
  out.Single(record.GasValue);
  out.Single(record.Channel33Value);
  for (const std::int16_t count : record.Counts) out.Integer(count);
  out.EndRow();
}

}  // namespace veltrane::app
