// SPDX-License-Identifier: MIT
#include "app/data_tool/commands.h"

#include "batch/command_input.h"
#include "batch/record_stream.h"
#include "channels/constants_file.h"
#include "records/data_record.h"
#include "tables/constants_check.h"
#include "tables/constants_csv.h"
#include "tables/csv_writer.h"
#include "tables/data_dump.h"

namespace veltrane::app {

void ExportConstants(const std::string& con_file, CommandOutput& out) {
  const std::string content = ReadInputText(con_file);
  RefuseWhatIsNotAConstantsFile(content, InputName(con_file));
  out.Write(ConstantsCsv(channels::ParseConstants(content, InputName(con_file))));
  out.Finish();
}

std::vector<std::string> ImportConstants(const std::string& csv_file, const std::string& con_file) {
  std::vector<std::string> warnings;
  const std::string content = channels::ConstantsFileContent(
      TableFromCsv(ReadInputText(csv_file), InputName(csv_file), &warnings));
  const std::unique_ptr<CommandOutput> out = OpenCommandOutput(con_file);
  out->Write(content);
  out->Finish();
  return warnings;
}

void DumpDataFile(const std::string& dat_file, const RecordSelection& selection, bool strict,
                  int jobs, CommandOutput& out) {
  RecordStream stream(dat_file, selection, strict ? Damage::Refuse : Damage::Warn);
  DataDumpCsv rows(out, jobs);
  while (const std::optional<StreamRecord> read = stream.Next())
    rows.Row(read->number, read->bytes);
  rows.Finish();
}

}  // namespace veltrane::app
