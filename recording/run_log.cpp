// SPDX-License-Identifier: MIT
// Rows written with pwrite after the last byte, synced with fdatasync, as the data file's records.
#include "recording/run_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/host_io.h"
#include "platform/files/regular_file.h"
#include "platform/format/csv_field.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::recording {

namespace {

// Keeps the log's end in size_ and writes each row there. The constructor takes it from the file's
// size, then adds a header or completes a torn line; Write moves it on only once the bytes are
// down, so a failed write leaves it at the old end. The signal row is placed at the size_ of the
// moment, so SetSignalRow has to be called again after each Append. RunLogName works on the name's
// text alone.
bool IsLower(std::string_view text) {
  bool lower = false;
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') return false;
    if (c >= 'a' && c <= 'z') lower = true;
  }
  return lower;
}

bool IsLogExtension(std::string_view extension) {
  return extension.size() == 3 && (extension[0] | 0x20) == 'l' && (extension[1] | 0x20) == 'o' &&
         (extension[2] | 0x20) == 'g';
}

}  // namespace

std::string RunLogName(std::string_view data_file_name) {
  // A dot counts only after the last separator: in "A:\RUN.1\DATA" the dot at 6 lies before the
  // backslash at 8, so there is no extension and the log is "A:\RUN.1\DATA.LOG".
  const std::size_t leaf = data_file_name.find_last_of(":\\/");
  const std::size_t dot = data_file_name.rfind('.');
  const bool has_extension =
      dot != std::string_view::npos && (leaf == std::string_view::npos || dot > leaf);
  const std::string_view stem = has_extension ? data_file_name.substr(0, dot) : data_file_name;
  const std::string_view extension =
      has_extension ? data_file_name.substr(dot + 1) : std::string_view();
  std::string log = IsLogExtension(extension) ? "RLG" : "LOG";
  // An extension that is empty, all digits or of mixed case is not lower and leaves the capitals.
  if (IsLower(extension)) {
    for (char& c : log) c = static_cast<char>(c | 0x20);
  }
  return std::string(stem) + "." + log;
}

// dos_name is moved from only after file_ has used it, which holds because file_ is declared
// first. O_RDWR is for the pread of the last byte.
RunLogFile::RunLogFile(const std::filesystem::path& host_path, std::string dos_name)
    : file_(host_path, dos_name, O_RDWR), dos_name_(std::move(dos_name)) {
  size_ = files::FileSize(file_.Fd(), dos_name_);
  char last = '\n';
  if (size_ > 0 && ::pread(file_.Fd(), &last, 1, static_cast<off_t>(size_ - 1)) != 1)
    throw files::HostError(errno, {}, dos_name_);
  if (size_ == 0) {
    Write(std::string(kRunLogHeader) + std::string(format::kCsvLineEnd));
  } else if (last != '\n') {
    Write(format::kCsvLineEnd);
  }
}

RunLogFile::~RunLogFile() = default;

void RunLogFile::SetSignalRow(const RunLogEvent& event) {
  std::string row = RunLogRow(event);
  row.resize(row.size() - format::kCsvLineEnd.size());
  file_.SetClosingRow(row, size_);
}

void RunLogFile::Append(const RunLogEvent& event) { Write(RunLogRow(event)); }

void RunLogFile::Write(std::string_view bytes) {
  file_.WriteWholeAt(size_, bytes, dos_name_);
  size_ += static_cast<std::int64_t>(bytes.size());
}

void RunLogFile::Sync() {
  if (::fdatasync(file_.Fd()) != 0) throw files::HostError(errno, {}, dos_name_);
}

}  // namespace veltrane::recording
