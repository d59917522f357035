// SPDX-License-Identifier: MIT
// The commands of veltrane-data. File names are host paths, "-" standing for standard input (or
// output); every failure is raised as a RuntimeError carrying the file name (and the line, for
// text files), after which no output file exists.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/command_output.h"
#include "batch/record_stream.h"

#include "tables/run_log_reader.h"

namespace veltrane::app {

// The constants file `con_file` as CSV; with `units`, each channel's unit and limits from the
// .LIM file beside it as three more columns (empty ones when there is no such file). Returns a
// warning for each place the file was read leniently, as the program reads it.
std::vector<std::string> ExportConstants(const std::string& con_file, batch::CommandOutput& out,
                                         bool units = false);

// Reads the CSV `csv_file` whole and only then writes the constants file `con_file`, through a
// temporary file renamed over it; a CSV with the units columns makes the .LIM file beside it the
// same way (refused for a constants file on standard output, which has no side). The warnings
// ("FILE:LINE: ...") are of names the channel windows cannot edit, which the file holds all the
// same.
std::vector<std::string> ImportConstants(const std::string& csv_file, const std::string& con_file);

// The records of the data file `dat_file` chosen by `selection` (and by the expression `where`, see
// RowFilter::OfRecords, when there is one) as CSV, read and written one at a time. A partial last
// record is included with its missing bytes zero (with `strict`, a damaged file is refused
// instead, see Damage); a range past the end gives only the header. `jobs` threads are at work, as
// for the replay's CSV; the bytes are the same for any number. `events`: the run log's latest
// event of each record, in a last column.
void DumpDataFile(const std::string& dat_file, const batch::RecordSelection& selection, bool strict,
                  int jobs, batch::CommandOutput& out, const std::string& where = {},
                  const tables::RecordEvents* events = nullptr);

// The run log's latest event of each record, of the log beside `data_file`. Raises
// std::runtime_error when there is none.
std::shared_ptr<const tables::RecordEvents> RecordEventsBeside(const std::string& data_file);

}  // namespace veltrane::app
