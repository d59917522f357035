#include "app/data_tool/data_dump.h"

#include <string_view>
#include <vector>

#include "app/data_tool/cp437_text.h"
#include "app/data_tool/csv.h"
#include "platform/format/number_text.h"

namespace veltrane::app {

std::string DataDumpHeader() {
  std::vector<std::string> fields = {"record",          "date", "time",      "comment",
                                     "elapsed_seconds", "gas",  "ch33_value"};
  for (int n = 0; n < channels::kConverterInputCount; ++n)
    fields.push_back("count" + std::to_string(n));
  return CsvRow(fields);
}

std::string DataDumpRow(std::int64_t number, const records::DataRecord& record) {
  std::vector<std::string> fields = {std::to_string(number),
                                     Utf8OfField(record.Date),
                                     Utf8OfField(record.Time),
                                     Utf8OfField(record.Comment),
                                     std::to_string(record.ElapsedSeconds),
                                     format::ShortestText(record.GasValue),
                                     format::ShortestText(record.Channel33Value)};
  for (const std::int16_t count : record.Counts) fields.push_back(std::to_string(count));
  return CsvRow(fields);
}

}  // namespace veltrane::app
