// SPDX-License-Identifier: MIT
// Where a print job goes: a CUPS queue (the system's print service, through its lp command), a
// command that reads the job on its standard input ("|lpr"), or a file (or device) that each job
// is appended to. Sending raises a PrintFailure that names the destination and says why.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer/print_process.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::printer {

struct PrinterDestination {
  enum class Kind { Queue, Command, File };
  Kind kind = Kind::Queue;
  // The queue's name (empty: the system's default destination), the command line without its
  // "|", or the path.
  std::string target;

  bool operator==(const PrinterDestination&) const = default;
};

// "cups" is the system's default queue and "cups:NAME" a named one; "|command" is a command,
// anything else a path. An empty text, a "|" with no command and a queue name with blanks or
// control characters are refused (RuntimeError, code Refused), so a bad option can be reported
// before anything is printed.
PrinterDestination ParsePrinterDestination(std::string_view text);

// How the destination reads to the operator: "the default CUPS printer", "CUPS queue desk",
// "command lpr -P desk", "file labels.txt".
std::string DescriptionOf(const PrinterDestination& destination);

struct PrintJobOptions {
  // The job's name in the print queue (lp -t); a command finds it in VELTRANE_JOB_TITLE.
  std::string title;
  CommandWatch watch;
};

// Why a job did not reach its destination, for an alert that can say what to do.
class PrintFailure : public runtime::RuntimeError {
 public:
  enum class Cause {
    Refused,               // the destination answered with an error (its answer says which)
    NoDefaultDestination,  // CUPS has no default printer
    NoSuchQueue,           // CUPS has no queue of the name given
    SchedulerNotRunning,   // no CUPS scheduler answers
    CommandMissing,        // the print command (lp, or the one given) is not installed
    Stopped,               // the operator stopped the job
    TimedOut,              // the command did not finish in time
  };
  PrintFailure(Cause cause, std::string destination, std::string reason);

  Cause Why() const { return cause_; }
  // DescriptionOf the destination, and what went wrong: the command's own answer where it gave
  // one, else the system's reason or how the command ended.
  const std::string& Destination() const { return destination_; }
  const std::string& Reason() const { return reason_; }

 private:
  Cause cause_;
  std::string destination_;
  std::string reason_;
};

// Sends one whole job. A queue gets it through `lp` as UTF-8 text, typed as such (every code page
// 437 byte as its glyph, the line ends kept); a command runs through /bin/sh -c and gets the bytes
// as they are, as does a file, opened for appending (created when missing) and closed again, as a
// printer device is. Commands are watched by `options.watch` and must exit with status 0. Failure:
// PrintFailure, its message "printer DESCRIPTION: reason".
void SendJob(const PrinterDestination& destination, std::string_view job,
             const PrintJobOptions& options = {});

}  // namespace veltrane::printer
