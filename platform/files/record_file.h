// SPDX-License-Identifier: MIT
// A random-access file of fixed-length records, opened for reading only (the program never writes
// records). Opening a name that does not exist creates it empty, as the runtime's random mode did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace veltrane::files {

class RecordFile {
 public:
  // Raises RuntimeError (with `dos_name`) when the file cannot be opened or created (a directory is
  // "Permission denied", a pipe or a device Refused without waiting on it); std::invalid_argument
  // for a record length of 0.
  RecordFile(const std::filesystem::path& host_path, std::string dos_name,
             std::size_t record_length);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  std::size_t RecordLength() const { return record_length_; }
  // Reads record `number` (1-based) into `buffer` (RecordLength() bytes). Bytes past the end of the
  // file read as zero: a record wholly past the end is all zeros, not an error. Raises
  // RuntimeError(DeviceIoError) on a read failure, BadFileNumber for a number below 1;
  // std::invalid_argument for a buffer of another length.
  void Read(std::int64_t number, std::span<std::uint8_t> buffer) const;
  // Whole records in the file, a partial last one counted.
  std::int64_t RecordCount() const;
  std::int64_t ByteSize() const;

 private:
  int fd_ = -1;
  std::string dos_name_;
  std::size_t record_length_;
};

}  // namespace veltrane::files
