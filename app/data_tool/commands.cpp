#include "app/data_tool/commands.h"

#include <algorithm>
#include <filesystem>

#include "app/data_tool/constants_csv.h"
#include "app/data_tool/data_dump.h"
#include "channels/constants_file.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"
#include "records/data_record.h"

namespace veltrane::app {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// A record file creates a name that does not exist; the dump must not leave a file it was not given.
std::filesystem::path ExistingFile(const std::string& file_name) {
  std::error_code error;
  if (!std::filesystem::exists(file_name, error) || std::filesystem::is_directory(file_name, error)) {
    throw RuntimeError(ErrorCode::FileNotFound, file_name);
  }
  return file_name;
}

std::string ReadText(const std::string& file_name) { return files::ReadWholeFile(file_name, file_name); }

}  // namespace

void ExportConstants(const std::string& con_file, CommandOutput& out) {
  out.Write(ConstantsCsv(channels::ParseConstants(ReadText(con_file), con_file)));
  out.Finish();
}

void ImportConstants(const std::string& csv_file, const std::string& con_file) {
  const std::string content = channels::ConstantsFileContent(TableFromCsv(ReadText(csv_file), csv_file));
  files::TextFileWriter writer(con_file, con_file);
  writer.Write(content);
  writer.Commit();
}

void DumpDataFile(const std::string& dat_file, const DumpRange& range, CommandOutput& out) {
  const files::RecordFile file(ExistingFile(dat_file), dat_file, records::kDataRecordLength);
  const std::int64_t available = std::max<std::int64_t>(0, file.RecordCount() - range.from + 1);
  const std::int64_t rows = std::min(available, range.count.value_or(available));
  out.Write(DataDumpHeader());
  records::DataRecordBytes bytes{};
  for (std::int64_t number = range.from; number < range.from + rows; ++number) {
    file.Read(number, bytes);
    out.Write(DataDumpRow(number, records::DecodeDataRecord(bytes)));
  }
  out.Finish();
}

}  // namespace veltrane::app
