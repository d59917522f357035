// SPDX-License-Identifier: MIT
#include "app/data_tool/commands.h"

#include "batch/command_input.h"
#include "batch/record_stream.h"
#include "batch/row_filter.h"
#include "channels/constants_file.h"
#include "channels/limits/channel_limits.h"
#include "platform/files/regular_file.h"
#include "platform/runtime/runtime_error.h"
#include "recording/run_log.h"
#include "records/data_record.h"
#include "tables/constants_check.h"
#include "tables/constants_csv.h"
#include "tables/csv_writer.h"
#include "tables/data_dump.h"

namespace veltrane::app {

std::vector<std::string> ExportConstants(const std::string& con_file, batch::CommandOutput& out,
                                         bool units) {
  // Standard input can be read only once, so the text is kept here and serves the CSV check, the
  // parser and, after the output, LenientReadings.
  const std::string content = batch::ReadInputText(con_file);
  tables::RefuseTheConstantsCsv(content, batch::InputName(con_file));
  const channels::ChannelTable table =
      channels::ParseConstants(content, batch::InputName(con_file));
  std::optional<channels::limits::ChannelLimits> limits;
  if (units) {
    // Standard input has no file beside it, so it gets empty limits rather than none: ConstantsCsv
    // is then still passed a pointer, as for a named file with `units`.
    limits = batch::IsStandardStream(con_file)
                 ? channels::limits::ChannelLimits{}
                 : channels::limits::LoadLimitsBesideFile(batch::ExistingInput(con_file));
  }
  out.Write(tables::ConstantsCsv(table, limits ? &*limits : nullptr));
  out.Finish();
  return tables::LenientReadings(content, batch::InputName(con_file));
}

std::vector<std::string> ImportConstants(const std::string& csv_file, const std::string& con_file) {
  std::vector<std::string> warnings;
  // The CSV is read to its end before an output is opened, so a refused row leaves both files as
  // they were.
  const tables::CsvConstants read = tables::ReadConstantsCsv(batch::ReadInputText(csv_file),
                                                             batch::InputName(csv_file), &warnings);
  const std::string content = channels::ConstantsFileContent(read.table);
  // Names of any length make a file that nothing would read back.
  files::RefuseOversizedText(static_cast<std::int64_t>(content.size()), files::kTextFileLimit,
                             con_file);
  std::unique_ptr<batch::CommandOutput> limits_out;
  if (read.limits) {
    if (batch::IsStandardStream(con_file)) {
      throw runtime::RuntimeError(runtime::ErrorCode::Refused, batch::InputName(csv_file), 0,
                                  "the units and limits go to a .LIM file beside the constants "
                                  "file: name the constants file to write, not -");
    }
    // Written ahead of the constants file but finished after it: if writing or finishing `out`
    // throws, this output is destroyed without Finish() and leaves no .LIM file behind.
    limits_out = batch::OpenCommandOutput(channels::limits::LimitsFileName(con_file));
    limits_out->Write(channels::limits::ChannelLimitsContent(*read.limits));
  }
  const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput(con_file);
  out->Write(content);
  out->Finish();
  if (limits_out) limits_out->Finish();
  return warnings;
}

void DumpDataFile(const std::string& dat_file, const batch::RecordSelection& selection, bool strict,
                  int jobs, batch::CommandOutput& out, const std::string& where,
                  const tables::RecordEvents* events) {
  // An empty `where` means no filter, and the loop then does no decoding of its own.
  const std::unique_ptr<batch::RowFilter> filter =
      where.empty() ? nullptr : batch::RowFilter::OfRecords(where);
  batch::RecordStream stream(dat_file, selection,
                             strict ? batch::Damage::Refuse : batch::Damage::Warn);
  tables::DataDumpCsv rows(out, jobs, events);
  records::DataRecord record;
  while (const std::optional<batch::StreamRecord> read = stream.Next()) {
    if (filter) {
      records::DecodeDataRecord(read->bytes, record);
      // A skipped record does not renumber the later ones: when records 2 and 4 of five are kept,
      // their rows carry 2 and 4.
      if (!filter->Keeps(read->number, record)) continue;
    }
    rows.Row(read->number, read->bytes);
  }
  // Reached only when the stream has ended without an exception; a file refused halfway ends the
  // dump before this call.
  rows.Finish();
}

std::shared_ptr<const tables::RecordEvents> RecordEventsBeside(const std::string& data_file) {
  const std::optional<std::string> path = tables::RunLogBeside(data_file);
  if (!path) {
    throw std::runtime_error(batch::InputName(data_file) + " has no run log beside it (" +
                             recording::RunLogName(data_file) + ") for --events");
  }
  // Shared and const, so the caller can keep the events alive for as long as a dump holds the
  // plain pointer to them.
  return std::make_shared<const tables::RecordEvents>(
      tables::LatestEventOfRecords(tables::ReadRunLog(*path)));
}

}  // namespace veltrane::app
