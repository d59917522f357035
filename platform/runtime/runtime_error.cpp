// SPDX-License-Identifier: MIT
#include "platform/runtime/runtime_error.h"

#include "platform/runtime/escaped_text.h"

namespace veltrane::runtime {

std::string_view MessageOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::FileNotFound:
      return "File not found";
    case ErrorCode::PathNotFound:
      return "Path not found";
    case ErrorCode::DiskNotReady:
      return "Disk not ready";
    case ErrorCode::InputPastEnd:
      return "Input past end of file";
    case ErrorCode::FileAlreadyOpen:
      return "File already open";
    case ErrorCode::BadFileName:
      return "Bad file name";
    case ErrorCode::BadFileNumber:
      return "Bad file name or number";
    case ErrorCode::DiskFull:
      return "Disk full";
    case ErrorCode::PermissionDenied:
      return "Permission denied";
    case ErrorCode::Overflow:
      return "Overflow";
    case ErrorCode::DeviceIoError:
      return "Device I/O error";
    case ErrorCode::Refused:
      return "Refused";
  }
  // The switch covers every enumerator, so only a value cast from outside them gets here.
  return "Unknown error";
}

namespace {

// One line whatever the name and the detail hold: what() cannot carry a NUL, and an alert or the
// error output must not be driven by an escape sequence from a file.
std::string Compose(ErrorCode code, const std::string& file, int line, const std::string& detail) {
  std::string message =
      EscapedForALine(detail.empty() ? MessageOf(code) : std::string_view(detail));
  if (file.empty()) return message;
  std::string text = EscapedForALine(file);
  if (line > 0) text.append(":").append(std::to_string(line));
  return text.append(": ").append(message);
}

}  // namespace

// The base class is initialised first, so Compose reads file and detail before they are moved into
// the members.
RuntimeError::RuntimeError(ErrorCode code, std::string file, int line, std::string detail)
    : std::runtime_error(Compose(code, file, line, detail)),
      code_(code),
      file_(std::move(file)),
      line_(line),
      detail_(std::move(detail)) {}

// The view may point into detail_, so it must not outlive this error.
std::string_view RuntimeError::Message() const {
  return detail_.empty() ? MessageOf(code_) : std::string_view(detail_);
}

std::string RuntimeError::Located() const { return what(); }

}  // namespace veltrane::runtime
