// SPDX-License-Identifier: MIT
// veltrane-data info: what a data file holds, told from its records' headers alone (the date, the
// time, the comment and the run clock), as text to read or JSON for scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/record_stream.h"

namespace veltrane::batch {

struct DatedRecord {
  std::int64_t record = 0;
  std::string timestamp;  // ISO 8601, local, no zone
};

// Where an operator's comment starts: the record whose comment differs from the record's before.
struct CommentStart {
  std::int64_t record = 0;
  std::string text;  // UTF-8, the padding cut
};

struct DataFileInfo {
  std::string name;  // as messages name it
  bool compressed = false;
  std::int64_t partial_bytes = 0;    // of a partial last record of the file
  std::int64_t records = 0;          // selected
  std::optional<DatedRecord> first;  // the first and last selected records with a real moment
  std::optional<DatedRecord> last;
  std::int64_t undated = 0;  // records without a real date or time
  std::int64_t first_undated = 0;
  std::int64_t backward = 0;     // dated records earlier than the dated record before them
  std::int32_t first_clock = 0;  // the run clock of the first and the last record
  std::int32_t last_clock = 0;
  std::optional<std::int64_t> clock_step;  // the most common step between records
  std::int64_t other_steps = 0;            // steps of another size
  std::vector<CommentStart> comments;
};

// Reads the headers of the selected records. Raises RuntimeError carrying the file's name; with
// `strict`, for a damaged file too (see Damage).
DataFileInfo ReadDataFileInfo(const std::string& file_name, const RecordSelection& selection,
                              bool strict);

// "NAME: N records" and a line for each figure, the comments indented under their count.
std::string DataFileInfoText(const DataFileInfo& info);
// An array of one object per file, the figures under the names the text gives them.
std::string DataFileInfoJson(const std::vector<DataFileInfo>& infos);

}  // namespace veltrane::batch
