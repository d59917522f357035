// SPDX-License-Identifier: MIT
// A run log read back (the rows: recording/run_log_format.h): its events in order, each with its
// detail's fields. A row the writer never wrote whole (a power cut inside it) or that is no row of
// a run log is left out and its line kept, for a command to say so.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/run_log_format.h"

namespace veltrane::tables {

struct RunLogEntry {
  int line = 0;  // the file's line the row starts on
  std::string timestamp;
  std::int64_t record = 0;  // the record the event comes before
  double elapsed_seconds = 0.0;
  std::string event;
  std::string detail_text;  // as written
  std::vector<recording::DetailField> detail;

  // The value of `key` in the detail; none when it is not there.
  std::optional<std::string> Value(std::string_view key) const;
};

struct RunLog {
  std::string name;  // as messages name it
  std::vector<RunLogEntry> entries;
  std::vector<int> broken_lines;  // rows left out
};

// For each record that events came before, the latest of them as "event detail"
// ("programme name=hilo;state=level;power_part=0.5"): what a row's event column shows.
using RecordEvents = std::map<std::int64_t, std::string>;
RecordEvents LatestEventOfRecords(const RunLog& log);

// The host path of the run log beside the data file `data_file` (RUN7.DAT: RUN7.LOG, found in
// another letter case too); none for standard input or when there is no such file.
std::optional<std::string> RunLogBeside(const std::string& data_file);

// Reads the run log `path` (a regular file, no larger than a text file may be). Raises
// RuntimeError carrying its name: it cannot be read, or its first line is not the header.
RunLog ReadRunLog(const std::string& path);

}  // namespace veltrane::tables
