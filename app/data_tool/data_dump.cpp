#include "app/data_tool/data_dump.h"

#include <string_view>
#include <vector>

#include "app/data_tool/cp437_text.h"
#include "app/data_tool/csv.h"
#include "platform/format/number_text.h"

namespace veltrane::app {

namespace {

std::string TrimmedText(std::string_view text) {
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return Utf8OfCp437(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::string DataDumpHeader() {
  std::vector<std::string> fields = {"record",          "date", "time",      "comment",
                                     "elapsed_seconds", "gas",  "ch33_value"};
  for (int n = 0; n < records::kCountChannels; ++n) fields.push_back("count" + std::to_string(n));
  return CsvRow(fields);
}

std::string DataDumpRow(std::int64_t number, const records::DataRecord& record) {
  std::vector<std::string> fields = {std::to_string(number),
                                     TrimmedText(record.Date),
                                     TrimmedText(record.Time),
                                     TrimmedText(record.Comment),
                                     std::to_string(record.ElapsedSeconds),
                                     format::ShortestText(record.GasValue),
                                     format::ShortestText(record.Channel33Value)};
  for (const std::int16_t count : record.Counts) fields.push_back(std::to_string(count));
  return CsvRow(fields);
}

}  // namespace veltrane::app
