// SPDX-License-Identifier: MIT
// The records of a data file read in order, a block of them at a time, so that a file of any
// length replays through a small buffer at the speed of memory. The name "-" reads the records
// from standard input, in order, to its end; a gzip-compressed file or stream (known by its first
// two bytes) is read through zlib the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/gzip_stream.h"
#include "platform/files/record_file.h"
#include "records/data_record.h"
#include "records/record_timestamp.h"

namespace veltrane::batch {

// The records a command works on: a range of record numbers, then those of it dated inside the
// times (a record with no real date and time is left out when a time is given).
struct RecordSelection {
  std::int64_t from = 1;              // first record, 1-based, at least 1
  std::optional<std::int64_t> count;  // at most this many numbers from `from`; none: to the end
  std::optional<records::CivilSeconds> since;  // dated at or after
  std::optional<records::CivilSeconds> until;  // dated at or before
};

// What a damaged input does: a partial last record, no records at all, a compressed file.
enum class Damage {
  Warn,    // a warning on standard error; a compressed file is read through zlib
  Refuse,  // --strict: a RuntimeError with the reason, compressed files included, and records of
           // which none has a real date and time (noise, a file of another kind)
  Quiet,   // neither: the command reports the damage itself (info)
};

struct StreamRecord {
  std::int64_t number = 0;  // in the file, from 1
  std::span<const std::uint8_t, records::kDataRecordLength> bytes;
};

class RecordStream {
 public:
  // Raises RuntimeError carrying `file_name` ("standard input" for "-"): "File not found" for a
  // name that is no file (none is created); the damage of a file read at any place at once, of a
  // stream when its end is reached.
  RecordStream(const std::string& file_name, const RecordSelection& selection,
               Damage damage = Damage::Warn);
  ~RecordStream();
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // Records in the range of numbers, known before the first is read; 0 for a stream, whose length
  // is known only at its end.
  std::int64_t Size() const { return file_ ? last_ - first_ + 1 : 0; }
  // The next selected record, or nothing after the last. The bytes stay valid until the next call.
  std::optional<StreamRecord> Next();

  bool Compressed() const { return compressed_; }
  // The bytes of a partial last record (0 for none) and the whole records of the input: known at
  // once for a file read at any place, for a stream once Next() has said there is no more.
  std::int64_t PartialBytes() const {
    return total_bytes_ % static_cast<std::int64_t>(records::kDataRecordLength);
  }
  std::int64_t InputRecords() const;

 private:
  void Load(std::int64_t block);
  void ReadStreamBlock(std::int64_t block);
  void Judge();  // the damage, once the input's length is known
  bool Selected(std::span<const std::uint8_t, records::kDataRecordLength> bytes) const;
  void JudgeDates(std::span<const std::uint8_t, records::kDataRecordLength> bytes);
  void RefuseUndatedFile();
  void RefuseIfUndated() const;
  void TellNoneSelected() const;

  std::string name_;
  RecordSelection selection_;
  Damage damage_;
  std::optional<files::RecordFile> file_;  // none: a stream
  std::unique_ptr<GzipStream> stream_;
  bool compressed_ = false;
  std::int64_t total_bytes_ = 0;  // of the input, once known
  std::int64_t first_;
  std::int64_t last_;
  std::int64_t next_;
  std::int64_t block_number_ = 0;  // the block in buffer_, 0 for none
  bool read_any_ = false;          // of the records in the range of numbers
  bool read_dated_ = false;
  bool handed_any_ = false;  // a record selected
  bool ended_ = false;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace veltrane::batch
