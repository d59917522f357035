// SPDX-License-Identifier: MIT
#include "app/data_tool/commands.h"

#include "batch/command_input.h"
#include "batch/record_stream.h"
#include "channels/constants_file.h"
#include "channels/limits/channel_limits.h"
#include "platform/runtime/runtime_error.h"
#include "records/data_record.h"
#include "tables/constants_check.h"
#include "tables/constants_csv.h"
#include "tables/csv_writer.h"
#include "tables/data_dump.h"

namespace veltrane::app {

void ExportConstants(const std::string& con_file, CommandOutput& out, bool units) {
  const std::string content = ReadInputText(con_file);
  RefuseWhatIsNotAConstantsFile(content, InputName(con_file));
  const channels::ChannelTable table = channels::ParseConstants(content, InputName(con_file));
  std::optional<channels::limits::ChannelLimits> limits;
  if (units) {
    limits = IsStandardStream(con_file)
                 ? channels::limits::ChannelLimits{}
                 : channels::limits::LoadLimitsBesideFile(ExistingInput(con_file));
  }
  out.Write(ConstantsCsv(table, limits ? &*limits : nullptr));
  out.Finish();
}

std::vector<std::string> ImportConstants(const std::string& csv_file, const std::string& con_file) {
  std::vector<std::string> warnings;
  const CsvConstants read =
      ReadConstantsCsv(ReadInputText(csv_file), InputName(csv_file), &warnings);
  const std::string content = channels::ConstantsFileContent(read.table);
  std::unique_ptr<CommandOutput> limits_out;
  if (read.limits) {
    if (IsStandardStream(con_file)) {
      throw runtime::RuntimeError(runtime::ErrorCode::Refused, InputName(csv_file), 0,
                                  "the units and limits go to a .LIM file beside the constants "
                                  "file: name the constants file to write, not -");
    }
    limits_out = OpenCommandOutput(channels::limits::LimitsFileName(con_file));
    limits_out->Write(channels::limits::ChannelLimitsContent(*read.limits));
  }
  const std::unique_ptr<CommandOutput> out = OpenCommandOutput(con_file);
  out->Write(content);
  out->Finish();
  if (limits_out) limits_out->Finish();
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
