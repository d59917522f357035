// SPDX-License-Identifier: MIT
// veltrane-data alarms: the limits report of a replayed run.
#include <unistd.h>

#include <string>

#include "app/data_tool/channel_list.h"
#include "app/data_tool/cli/cli_checks.h"
#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "batch/command_input.h"
#include "batch/command_output.h"
#include "tables/limits_report.h"

namespace veltrane::app::cli {

namespace {

// Turns the command line into one limits report of a replayed run. The constructor binds the
// options to the fields; Run then picks the report's form, refuses an output that would fall on an
// input, completes the replay settings and the channel list, and has the report written. A failure
// in the steps under RunReported becomes the exit status.
class AlarmsCommand final : public Command {
 public:
  explicit AlarmsCommand(CLI::App& command)
      : Command(command), settings_(command, options_.replay) {
    // The check parses the list once for its form alone; Run parses it again for its channels. A
    // short name is not looked up at either point.
    command
        .add_option("--channels", channel_list_,
                    "Display channels to look at, as 13,64-66 or TCELL,PIN (default: every one "
                    "with a limit)")
        ->option_text("LIST")
        ->check(ChannelListCheck());
    command
        .add_option("--format", format_,
                    "csv or table (default: a table on a terminal, CSV otherwise)")
        ->option_text("F")
        ->check(CLI::IsMember({"csv", "table"}));
    AddOutputOption(command, output_);
  }

  int Run() override {
    if (BothFromStandardInput(options_.replay)) return UsageError(kBothFromStandardInput);
    // The terminal counts only when the report goes to standard output: with an output file named,
    // the default is CSV even in an interactive shell.
    const bool to_terminal =
        (output_.empty() || batch::IsStandardStream(output_)) && ::isatty(STDOUT_FILENO) == 1;
    options_.form = format_ == "table" || (format_.empty() && to_terminal)
                        ? tables::ReportForm::Table
                        : tables::ReportForm::Csv;
    return RunReported([&] {
      batch::RefuseOutputsOntoInputs({options_.replay.data_file, options_.replay.constants_file},
                                     {output_});
      settings_.Take();
      // Without --channels the field keeps its initial value, which stands for the default the
      // option's help gives.
      if (!channel_list_.empty()) options_.channels = ParseChannelList(channel_list_);
      tables::WriteLimitsReport(options_, *batch::OpenCommandOutput(output_));
    });
  }

 private:
  // Must stay declared before settings_, whose constructor is handed options_.replay: members are
  // built in the order of their declaration.
  tables::LimitsReportOptions options_;
  ReplaySettings settings_;
  std::string channel_list_;
  std::string format_;
  std::string output_;
};

const bool kRegistered = RegisterCommandOf<AlarmsCommand>(
    "alarms",
    "Every stretch of records a channel spent outside the limits of the .LIM file beside the "
    "constants file");

}  // namespace

}  // namespace veltrane::app::cli
