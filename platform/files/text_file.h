// Sequential text files: read whole for the item reader; written with CR LF line ends through a
// temporary file that replaces the target only when every byte is safely on disk.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace veltrane::files {

// The whole content of an existing file. Raises RuntimeError ("File not found", "Path not found",
// "Permission denied", "Device I/O error") carrying `dos_name`.
std::string ReadWholeFile(const std::filesystem::path& host_path, std::string_view dos_name);

// Writes a new version of a file. Lines go to a hidden temporary file in the target's directory
// (".NAME.tmp-XXXXXX"); Commit() flushes, syncs and renames it over the target, keeping the old
// file's permission bits (a new file gets 0666 less the umask). Destroying the writer without
// Commit() removes the temporary file and leaves the target untouched. A target reached through a
// symbolic link is replaced where the link points; a target that is a device or a pipe is written
// in place. Every failure raises RuntimeError ("Disk full", "Permission denied", "Path not found",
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
  std::filesystem::path temporary_;
  std::string dos_name_;
  std::FILE* stream_ = nullptr;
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
