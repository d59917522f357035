// SPDX-License-Identifier: MIT
// Runs a print command with the job on its standard input and its output captured, so nothing it
// writes reaches the program's screen. The command is watched while it runs: it ends when it exits
// (a background child that keeps the pipes open does not hold the program), when the operator
// stops it, or at a deadline; a stopped command is ended with every process it started.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltrane::printer {

// How long a print command may run before it is stopped: a spooler takes a job in well under a
// second, a printer that waits for paper should not hold the program.
inline constexpr std::chrono::milliseconds kPrintDeadline{30'000};

struct CommandWatch {
  std::chrono::milliseconds deadline = kPrintDeadline;
  // Asked every few hundredths of a second while the command runs (and never after it ended);
  // true stops the command. Empty: nothing stops it but the deadline.
  std::function<bool()> stop_requested;
};

struct CommandResult {
  enum class End {
    Succeeded,   // exited with status 0
    Failed,      // exited otherwise, or by a signal of its own
    NotStarted,  // the program could not be started
    Stopped,     // stop_requested said so
    TimedOut,    // the deadline passed
  };
  End end = End::Succeeded;
  // What the command wrote on its output and errors, at most kAnswerLimit bytes of it, each line
  // trimmed and the lines joined with "; ".
  std::string answer;
  // How it ended, for a message: "exit status 1", "stopped by signal 9", the reason it could not
  // start; empty when it succeeded.
  std::string how;
  int exit_status = -1;  // the status it exited with; -1 when it did not exit by itself
  int start_error = 0;   // the error number when it could not be started
};

inline constexpr std::size_t kAnswerLimit = 4096;

// Starts `program` (a path, or a name looked up on PATH) with the arguments `argv` (argv[0] the
// name it is called by) and `extra_environment` added to the program's own, writes
// `job` to its standard input and collects its output until it exits. A command that exits 0
// without reading all of the job has still succeeded. A command that is stopped or timed out is
// sent SIGTERM with its whole process group, and SIGKILL shortly after.
CommandResult RunPrintCommand(
    const std::string& program, const std::vector<std::string>& argv, std::string_view job,
    const CommandWatch& watch,
    const std::vector<std::pair<std::string, std::string>>& extra_environment = {});

}  // namespace veltrane::printer
