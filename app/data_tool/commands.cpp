#include "app/data_tool/commands.h"

#include "app/data_tool/constants_csv.h"
#include "app/data_tool/csv_writer.h"
#include "app/data_tool/data_dump.h"
#include "app/data_tool/record_stream.h"
#include "channels/constants_file.h"
#include "platform/files/text_file.h"
#include "records/data_record.h"

namespace veltrane::app {

namespace {

std::string ReadText(const std::string& file_name) {
  return files::ReadWholeFile(file_name, file_name);
}

}  // namespace

void ExportConstants(const std::string& con_file, CommandOutput& out) {
  out.Write(ConstantsCsv(channels::ParseConstants(ReadText(con_file), con_file)));
  out.Finish();
}

void ImportConstants(const std::string& csv_file, const std::string& con_file) {
  const std::string content =
      channels::ConstantsFileContent(TableFromCsv(ReadText(csv_file), csv_file));
  files::TextFileWriter writer(con_file, con_file);
  writer.Write(content);
  writer.Commit();
}

void DumpDataFile(const std::string& dat_file, const DumpRange& range, CommandOutput& out) {
  RecordStream stream(dat_file, range.from, range.count);
  out.Write(DataDumpHeader());
  CsvWriter rows(out);
  records::DataRecord record;
  for (std::int64_t number = range.from; const auto bytes = stream.Next(); ++number) {
    records::DecodeDataRecord(*bytes, record);
    DataDumpRow(number, record, rows);
  }
  rows.Finish();
}

}  // namespace veltrane::app
