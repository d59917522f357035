// Sequential text files: read whole for the item reader; written with CR LF line ends through a
// temporary file that replaces the target only when every byte is safely on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

namespace veltrane::files {

// The whole content of an existing ordinary file of at most `limit` bytes. Raises RuntimeError
// carrying `dos_name`: "File not found", "Path not found", "Permission denied", "Device I/O error";
// Refused, before anything is read, for a pipe or a device, and for a file over the limit.
std::string ReadWholeFile(const std::filesystem::path& host_path, std::string_view dos_name,
                          std::int64_t limit = kTextFileLimit);

// Writes a new version of a file. Lines go to an AtomicFile in the target's directory; Commit()
// syncs it and puts it in place of the target, keeping the old file's permission bits (a new file
// gets 0666 less the umask). Destroying the writer without Commit() leaves the target untouched
// and no file behind. A target reached through a
// symbolic link is replaced where the link points; a target that is a device or a pipe is written
// in place (a pipe nobody reads is "Disk not ready" at once). Every failure raises RuntimeError
// ("Disk full", "Permission denied", "Path not found",
// ...) carrying `dos_name`; Write and Commit after a Commit are std::logic_error.
class TextFileWriter {
 public:
  TextFileWriter(const std::filesystem::path& host_path, std::string dos_name);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  void WriteLine(std::string_view line);  // the line, then CR LF
  void Write(std::string_view bytes);     // raw bytes, no line end
  void Commit();

 private:
  std::filesystem::path target_;
  std::string dos_name_;
  std::unique_ptr<AtomicFile> replacement_;  // for an ordinary file
  std::FILE* stream_ = nullptr;              // for a device or a pipe, written in place
  bool committed_ = false;
};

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
