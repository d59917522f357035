// Where a print job goes: a file (or device) that each job is appended to, or a command that reads
// the job on its standard input ("|lp"). Sending raises a RuntimeError that names the destination.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::io {

struct PrinterDestination {
  enum class Kind { File, Command };
  Kind kind = Kind::Command;
  std::string target;  // the path, or the command line without its "|"

  bool operator==(const PrinterDestination&) const = default;
};

// "|command" is a command, anything else a path. An empty text or a "|" with no command is refused
// (RuntimeError, code Refused), so a bad option can be reported before anything is printed.
PrinterDestination ParsePrinterDestination(std::string_view text);

// Sends one whole job. A file is opened for appending (created when missing) and closed again, as
// a printer device is; a command runs through /bin/sh -c and must exit with status 0. Failure:
// RuntimeError, code DeviceIoError, its message "printer file PATH: reason" or "printer command
// CMD: reason", the reason being the system's error text or what the command wrote.
void SendJob(const PrinterDestination& destination, std::string_view job);

}  // namespace veltrane::io
