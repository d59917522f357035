#include "tables/data_dump.h"

#include "channels/layout/channel_layout.h"
#include "platform/text/cp437_text.h"

namespace veltrane::app {

std::string DataDumpHeader() {
  CsvWriter header;
  for (const char* heading :
       {"record", "date", "time", "comment", "elapsed_seconds", "gas", "ch33_value"}) {
    header.Text(heading);
  }
  for (int n = 0; n < channels::kConverterInputCount; ++n) {
    header.Text("count" + std::to_string(n));
  }
  header.EndRow();
  return std::string(header.Buffered());
}

void DataDumpRow(std::int64_t number, const records::DataRecord& record, CsvWriter& out) {
  std::string scratch;
  out.Integer(number);
  out.Text(Utf8OfField(record.Date, scratch));
  out.Text(Utf8OfField(record.Time, scratch));
  out.Text(Utf8OfField(record.Comment, scratch));
  out.Integer(record.ElapsedSeconds);
  out.Single(record.GasValue);
  out.Single(record.Channel33Value);
  for (const std::int16_t count : record.Counts) out.Integer(count);
  out.EndRow();
}

}  // namespace veltrane::app
