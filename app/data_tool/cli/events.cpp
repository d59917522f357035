// SPDX-License-Identifier: MIT
// veltrane-data events: the run log beside a data file, the story of its recorded run.
#include <unistd.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "batch/command_input.h"
#include "batch/command_output.h"
#include "recording/run_log.h"
#include "tables/run_log_reader.h"
#include "tables/run_log_text.h"

namespace veltrane::app::cli {

namespace {

// Prints the run log found beside a data file, as a table on a terminal and as CSV elsewhere. Run
// looks the log up by the data file's name, reads it whole, and then opens the output and writes
// it in one piece. Rows that could not be read are told on standard error afterwards and leave the
// exit status at 0.
class EventsCommand final : public Command {
 public:
  explicit EventsCommand(CLI::App& command) : Command(command) {
    command
        .add_option("DATAFILE", data_file_, "Data file whose run log (RUN7.DAT: RUN7.LOG) to print")
        ->required();
    command.add_flag("--csv", csv_, "CSV even on a terminal (the default elsewhere)");
    AddOutputOption(command, output_);
  }

  int Run() override {
    if (batch::IsStandardStream(data_file_))
      return UsageError("a run log lies beside a data file: name the file, not standard input");
    return RunReported([&] {
      const std::optional<std::string> path = tables::RunLogBeside(data_file_);
      // A missing log is an error here, not an empty result: RunReported prints the message, with
      // the name looked for, and returns kDataError.
      if (!path) {
        throw std::runtime_error(data_file_ + " has no run log beside it (" +
                                 recording::RunLogName(data_file_) + ")");
      }
      const tables::RunLog log = tables::ReadRunLog(*path);
      // An empty name means standard output too. With an output file named, the log is written as
      // CSV even if the command runs on a terminal.
      const bool on_terminal =
          (output_.empty() || batch::IsStandardStream(output_)) && ::isatty(STDOUT_FILENO) == 1;
      // Opened only after the log has been read, so a log that cannot be read leaves the output
      // untouched.
      const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput(output_);
      out->Write(on_terminal && !csv_ ? tables::RunLogTable(log) : tables::RunLogCsv(log));
      out->Finish();
      if (!log.broken_lines.empty()) {
        std::string lines;
        for (const int line : log.broken_lines) lines += " " + std::to_string(line);
        std::fprintf(stderr,
                     "veltrane-data: %s: rows not read (cut short or not a run log's) on line%s\n",
                     log.name.c_str(), lines.c_str());
      }
    });
  }

 private:
  std::string data_file_;
  std::string output_;
  bool csv_ = false;
};

const bool kRegistered = RegisterCommandOf<EventsCommand>(
    "events", "Print the run log beside a data file: its sessions, programmes, alarms and notes");

}  // namespace

}  // namespace veltrane::app::cli
