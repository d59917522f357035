// SPDX-License-Identifier: MIT
// veltrane-data stats: per channel statistics of a replayed run, for the run or for each period.
#include <string>

#include "app/data_tool/channel_list.h"
#include "app/data_tool/cli/cli_checks.h"
#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "batch/command_input.h"
#include "batch/command_output.h"
#include "tables/channel_stats.h"

namespace veltrane::app::cli {

namespace {

// Replays a run and writes statistics of its channels as CSV. The parser fills options_, partly
// through settings_, while the channel list, the period and the output name are held as text.
// Run() refuses a doubly used standard input, then converts those texts and passes everything to
// WriteChannelStats.
class StatsCommand final : public Command {
 public:
  explicit StatsCommand(CLI::App& command) : Command(command), settings_(command, options_.replay) {
    command
        .add_option("--channels", channel_list_,
                    "Display channels in this order, as 13,64-66 or TCELL,PIN (default: all of "
                    "0-71)")
        ->option_text("LIST")
        ->check(ChannelListCheck());
    command
        .add_option("--every", every_,
                    "A row per channel for each PERIOD of the records' time, as 1h, 30min, 15s, "
                    "1d")
        ->option_text("PERIOD")
        ->check(Period());
    command.add_flag("--energy", options_.energy,
                     "Rows of the energy balance too: joules_in, joules_out, joules_net (in - "
                     "out) of each record, and the run's joule sum (ch69)");
    AddOutputOption(command, output_);
  }

  int Run() override {
    if (BothFromStandardInput(options_.replay)) return UsageError(kBothFromStandardInput);
    return RunReported([&] {
      // Comes before the output is opened, so that -o cannot name the data or constants file being
      // read.
      batch::RefuseOutputsOntoInputs({options_.replay.data_file, options_.replay.constants_file},
                                     {output_});
      settings_.Take();
      if (!channel_list_.empty()) options_.channels = ParseChannelList(channel_list_);
      // Period() checked this text during the parse. Left empty, options_.every keeps its default
      // and the statistics cover the whole run.
      if (!every_.empty()) options_.every = tables::StatsPeriodOf(every_);
      // Opened last, after the conversions above, so an error in them comes before the output is
      // touched. An empty name means standard output. The temporary lives until WriteChannelStats
      // has returned.
      tables::WriteChannelStats(options_, *batch::OpenCommandOutput(output_));
    });
  }

 private:
  // Built before settings_, whose constructor binds options to the fields of options_.replay.
  tables::StatsOptions options_;
  ReplaySettings settings_;
  std::string channel_list_;
  std::string every_;
  std::string output_;
};

const bool kRegistered = RegisterCommandOf<StatsCommand>(
    "stats", "Per channel statistics of a replayed run as CSV, for the run or for each period");

}  // namespace

}  // namespace veltrane::app::cli
