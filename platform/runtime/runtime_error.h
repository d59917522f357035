// SPDX-License-Identifier: MIT
// The one error type of the runtime: what the old program's language runtime reported when a file
// operation or a conversion failed. Commands catch it, show its message and go on.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrane::runtime {

enum class ErrorCode {
  FileNotFound,
  PathNotFound,
  DiskNotReady,
  InputPastEnd,
  FileAlreadyOpen,
  BadFileName,
  BadFileNumber,
  DiskFull,
  PermissionDenied,
  Overflow,
  DeviceIoError,
  Refused,  // our own refusal (for example a name a file format cannot hold); the detail says why
};

// The runtime's own text for a code: "File not found", "Input past end of file", ...
std::string_view MessageOf(ErrorCode code);

class RuntimeError : public std::runtime_error {
 public:
  // `file` is the DOS-style name as the program used it; `line` is a 1-based line of a text file,
  // 0 when the error is not tied to a line. A non-empty `detail` replaces the runtime text (a
  // refusal's reason, or what a printer command answered).
  explicit RuntimeError(ErrorCode code, std::string file = {}, int line = 0,
                        std::string detail = {});

  ErrorCode Code() const { return code_; }
  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  // The runtime's text alone ("File not found"), as the program shows it in an alert.
  std::string_view Message() const;
  // The message with its place, for a command line: "VTCONS.CON:1201: Input past end of file".
  std::string Located() const;

 private:
  ErrorCode code_;
  std::string file_;
  int line_;
  std::string detail_;
};

}  // namespace veltrane::runtime
