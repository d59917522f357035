// SPDX-License-Identifier: MIT
// A file of fixed-length records that only grows: each record is written after the last whole one,
// and a failed write takes back its own partial bytes, so the file always ends on a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "recording/recorded_file.h"

namespace veltrane::recording {

class RecordAppender {
 public:
  // Opens (or creates) `host_path` for appending, locked against every other recording into it
  // until destruction, and synced should a signal end the program. Raises RuntimeError carrying
  // `dos_name`: the host's errors of the open, and Refused, leaving the file as it is, when
  // another recording holds it or when its size is not a whole number of records (it was not
  // written by a recording, or it was cut short).
  RecordAppender(const std::filesystem::path& host_path, std::string dos_name,
                 std::size_t record_length);
  ~RecordAppender();  // closes; what the host has not written yet it writes in its own time
  RecordAppender(const RecordAppender&) = delete;
  RecordAppender& operator=(const RecordAppender&) = delete;

  // Writes one record after the last and returns its 1-based number. On failure ("Disk full",
  // "Device I/O error") the file is put back to the records it held and the error raised.
  std::int64_t Append(std::span<const std::uint8_t> record);
  // Makes every record appended so far durable; raises the host's failure.
  void Sync();

  std::int64_t Records() const { return records_; }
  std::int64_t SyncedRecords() const { return synced_; }
  const std::string& DosName() const { return dos_name_; }

 private:
  RecordedFile file_;
  std::string dos_name_;
  std::size_t record_length_;
  std::int64_t records_ = 0;
  std::int64_t synced_ = 0;
};

}  // namespace veltrane::recording
