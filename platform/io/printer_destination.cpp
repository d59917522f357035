// The two kinds of printer destination and how a job reaches each.
#include "platform/io/printer_destination.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/io/print_command.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::io {

namespace {

// Reads a printer setting into a destination and delivers jobs to it. ParsePrinterDestination
// decides the kind once, from the first character, and SendJob later goes by that kind alone. Both
// delivery paths report through Fail, which never returns, so a normal return from SendJob means
// that no step reported an error.
constexpr char kCommandMark = '|';

[[noreturn]] void Fail(const PrinterDestination& destination, const std::string& reason) {
  const char* kind = destination.kind == PrinterDestination::Kind::File ? "file" : "command";
  throw runtime::RuntimeError(
      runtime::ErrorCode::DeviceIoError, {}, 0,
      "printer " + std::string(kind) + " " + destination.target + ": " + reason);
}

// Appends the job, as a write to a device would; a short write or a failing close is a failure.
void AppendToFile(const PrinterDestination& destination, std::string_view job) {
  const int fd =
      ::open(destination.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) Fail(destination, std::strerror(errno));
  std::size_t sent = 0;
  // One write may take only part of the job: if 4096 of 10000 bytes go out, the next pass starts
  // at offset 4096 with 5904 left. An empty job skips the loop, yet the open above has already
  // created a missing file.
  while (sent < job.size()) {
    const ssize_t written = ::write(fd, job.data() + sent, job.size() - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // The error is kept before close, which may overwrite errno. A write that returns 0 sets no
      // errno, so EIO is reported instead of looping forever.
      const int error = written < 0 ? errno : EIO;
      ::close(fd);
      Fail(destination, std::strerror(error));
    }
    sent += static_cast<std::size_t>(written);
  }
  if (::close(fd) != 0) Fail(destination, std::strerror(errno));
}

}  // namespace

PrinterDestination ParsePrinterDestination(std::string_view text) {
  PrinterDestination destination;
  if (!text.empty() && text.front() == kCommandMark) {
    destination.kind = PrinterDestination::Kind::Command;
    destination.target = std::string(text.substr(1));
    // Blanks alone do not count as a command, but blanks before one are kept: "| lp" gives the
    // target " lp".
    if (destination.target.find_first_not_of(" \t") == std::string::npos) {
      throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                                  "printer: no command after \"|\"");
    }
    return destination;
  }
  if (text.empty())
    throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0, "printer: no destination");
  destination.kind = PrinterDestination::Kind::File;
  destination.target = std::string(text);
  return destination;
}

void SendJob(const PrinterDestination& destination, std::string_view job) {
  if (destination.kind == PrinterDestination::Kind::File) {
    AppendToFile(destination, job);
    return;
  }
  if (const auto failure = RunPrintCommand(destination.target, job)) Fail(destination, *failure);
}

}  // namespace veltrane::io
