// SPDX-License-Identifier: MIT
// Sequential text files: read whole for the item reader, and the plain files written in place
// (output files that replace another go through OutputFile).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/regular_file.h"

namespace veltrane::files {

// The whole content of an existing ordinary file of at most `limit` bytes. Raises RuntimeError
// carrying `dos_name`: "File not found", "Path not found", "Permission denied", "Device I/O error";
// Refused, before anything is read, for a pipe or a device, and for a file over the limit.
std::string ReadWholeFile(const std::filesystem::path& host_path, std::string_view dos_name,
                          std::int64_t limit = kTextFileLimit);

// Opens a plain output file that is created or emptied at once and written in place (the fast-gas
// file, a printer file). Raises RuntimeError carrying `dos_name`.
class PlainFileWriter {
 public:
  PlainFileWriter(const std::filesystem::path& host_path, std::string dos_name);
  ~PlainFileWriter();
  PlainFileWriter(const PlainFileWriter&) = delete;
  PlainFileWriter& operator=(const PlainFileWriter&) = delete;
  void Write(std::string_view bytes);
  void Flush();

 private:
  std::string dos_name_;
  std::FILE* stream_ = nullptr;
};

}  // namespace veltrane::files
