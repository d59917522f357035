// The records of a data file read in order, a block of them at a time, so that a file of any
// length replays through a small buffer at the speed of memory. The name "-" reads the records
// from standard input, in order, to its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "records/data_record.h"

namespace veltrane::app {

class RecordStream {
 public:
  // The records from `from` (1-based) on, at most `count` of them and never past the file's last
  // record (a partial last one included, its missing bytes zero). Raises RuntimeError carrying
  // `file_name` ("standard input" for "-"): "File not found" for a name that is no file (none is
  // created).
  RecordStream(const std::string& file_name, std::int64_t from, std::optional<std::int64_t> count);

  // Records in the range, known before the first is read; 0 for standard input, whose length is
  // known only at its end.
  std::int64_t Size() const { return file_ ? last_ - first_ + 1 : 0; }
  // The next record of the range, or nothing after the last. The bytes stay valid until the next
  // call.
  std::optional<std::span<const std::uint8_t, records::kDataRecordLength>> Next();

 private:
  void Load(std::int64_t block);
  // Standard input's next block; at its end the range stops at the last record read.
  void ReadStandardInputBlock(std::int64_t block);

  std::optional<files::RecordFile> file_;  // none: standard input
  std::int64_t first_;
  std::int64_t last_;
  std::int64_t next_;
  std::int64_t block_number_ = 0;  // the block in buffer_, 0 for none
  std::vector<std::uint8_t> buffer_;
};

// The record count of an existing file; raises as RecordStream does.
std::int64_t DataFileRecordCount(const std::string& file_name);

}  // namespace veltrane::app
