// SPDX-License-Identifier: MIT
// veltrane-data replay: a data file through the program's computations at full speed, with the
// outputs asked for.
#include <memory>
#include <string>

#include "app/data_tool/available_cores.h"
#include "app/data_tool/channel_list.h"
#include "app/data_tool/cli/cli_checks.h"
#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "app/data_tool/replay_command.h"
#include "batch/command_input.h"
#include "batch/command_output.h"
#include "batch/output_names.h"

namespace veltrane::app::cli {

namespace {

// Replays a data file and sends the results to whichever of CSV, HDF5, PNG and screen text were
// asked for. Options land in options_ during the parse, through settings_ for the replay itself
// and AddOutputs for the outputs. Some combinations are refused while parsing, by callbacks on the
// options; the rest are refused at the top of Run(), before any file is opened there. Only then
// does RunReported wrap the work: guard the inputs, complete the settings, replay, and print a
// summary if no output was chosen.
class ReplayCommand final : public Command {
 public:
  explicit ReplayCommand(CLI::App& command) : Command(command), settings_(command, options_) {
    AddOutputs(command);
  }

  int Run() override {
    // Counts the outputs aimed at standard output, which can carry one: --csv - with --screen-text
    // makes 2 and is refused. --hdf5 is left out of the sum because it may not go there at all, as
    // checked below.
    const int standard_outputs = static_cast<int>(batch::IsStandardStream(options_.csv_file)) +
                                 static_cast<int>(batch::IsStandardStream(options_.png_file)) +
                                 static_cast<int>(options_.screen_text);
    if (standard_outputs > 1)
      return UsageError(
          "only one of --csv -, --png - and --screen-text can write to standard output");
    if (BothFromStandardInput(options_)) return UsageError(kBothFromStandardInput);
    if (batch::IsStandardStream(options_.hdf5_file))
      return UsageError("--hdf5 needs a file: HDF5 cannot be written to standard output");
    // An empty file name means the output was not asked for. A comment can go into either file,
    // whereas the event column exists in the CSV alone, hence the narrower test that follows.
    if (options_.comments && options_.csv_file.empty() && options_.hdf5_file.empty())
      return UsageError("--comments needs --csv or --hdf5");
    if (options_.events && options_.csv_file.empty()) return UsageError("--events needs --csv");
    // Two outputs under one name would overwrite each other. The pair returned carries the option
    // names, so the message can say which two clash.
    if (const auto same = batch::OutputsOfOneFile({{"--csv", options_.csv_file},
                                                   {"--hdf5", options_.hdf5_file},
                                                   {"--png", options_.png_file}})) {
      const std::string message = same->first.option + " and " + same->second.option +
                                  " name one file (" + same->second.file +
                                  "): each output needs its own";
      return UsageError(message.c_str());
    }
    return RunReported([&] {
      batch::RefuseOutputsOntoInputs({options_.data_file, options_.constants_file},
                                     {options_.csv_file, options_.hdf5_file, options_.png_file});
      settings_.Take();
      // Without --channels the member keeps its default, which stands for all channels.
      if (!channel_list_.empty()) options_.channels = ParseChannelList(channel_list_);
      // The empty name opens standard output. This temporary lives until the end of the statement,
      // so it is gone before the summary below opens standard output again.
      const batch::ReplaySummary summary =
          app::ReplayDataFile(options_, *batch::OpenCommandOutput(""));
      // Without an output, the replay says what it did.
      if (options_.csv_file.empty() && options_.hdf5_file.empty() && options_.png_file.empty() &&
          !options_.screen_text) {
        const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput("");
        out->Write(batch::ReplaySummaryText(summary));
        out->Finish();
      }
    });
  }

 private:
  // The CSV and its columns, the HDF5 file, the picture, the screen text.
  void AddOutputs(CLI::App& command) {
    // The option pointers are kept for the callbacks below, which ask whether --csv or --hdf5 was
    // given. FileName() refuses an empty name here, because Run() would take --csv "" for no CSV
    // at all and silently drop it.
    CLI::Option* csv =
        command
            .add_option("--csv", options_.csv_file,
                        "Write every record's computed values as CSV (-: standard output)")
            ->option_text("OUT")
            ->check(FileName());
    CLI::Option* hdf5 =
        command
            .add_option("--hdf5", options_.hdf5_file,
                        "Write every record's computed values as an HDF5 file (for h5py)")
            ->option_text("OUT.h5")
            ->check(FileName());
    // The callback runs only if --channels is given. CLI11 validates after it has collected the
    // whole command line, so count() also sees a --csv that comes after --channels.
    command
        .add_option("--channels", channel_list_,
                    "The channel columns of the CSV and the HDF5 file in this order, as 64,13,0-7 "
                    "or TCELL,PIN (default: all of 0-71)")
        ->option_text("LIST")
        ->check(ChannelListCheck())
        ->each([csv, hdf5](const std::string&) {
          if (csv->count() == 0 && hdf5->count() == 0)
            throw CLI::ValidationError("needs --csv or --hdf5");
        });
    // Tied to the CSV alone: --names with only --hdf5 is refused, unlike --channels and --units,
    // which serve both files.
    command
        .add_flag("--names", options_.names,
                  "Head the CSV's channel columns with their short names")
        ->each([csv](const std::string&) {
          if (csv->count() == 0) throw CLI::ValidationError("needs --csv");
        });
    command.add_flag("--comments", options_.comments,
                     "A comment column in the CSV, a comment dataset in the HDF5 file");
    command.add_flag("--events", options_.events,
                     "A last column in the CSV: the latest event of each record in the run log "
                     "beside the data file");
    command
        .add_flag("--units", options_.units,
                  "Take the units from the .LIM file beside the constants file: in the CSV's "
                  "channel headings (ch13:TCELL[K] with --names) and the HDF5 file's units")
        ->each([csv, hdf5](const std::string&) {
          if (csv->count() == 0 && hdf5->count() == 0)
            throw CLI::ValidationError("--units", "needs --csv or --hdf5");
        });
    command
        .add_option("--png", options_.png_file,
                    "Write the run display after the last record as PNG (-: standard output)")
        ->option_text("OUT")
        ->check(FileName());
    command.add_flag("--screen-text", options_.screen_text,
                     "Print the run display's 43 text rows after the last record");
    // Set before the option is bound, so the number of cores stands unless --jobs overwrites it.
    // Decimal() is a transform and therefore runs ahead of the range check: "008" becomes "8" and
    // is then tested against 1 to 1024.
    options_.jobs = AvailableCores();
    command
        .add_option("--jobs", options_.jobs,
                    "Threads at work on the CSV: one computes, the others print rows (default: "
                    "the cores available)")
        ->option_text("N")
        ->transform(Decimal())
        ->check(CLI::Range(1, 1024));
  }

  // Declared before settings_, which keeps a reference to it and binds options to its fields while
  // being constructed.
  ReplayOptions options_;
  ReplaySettings settings_;
  std::string channel_list_;
};

// Initialising this constant registers the command, so main() finds it through
// RegisteredCommands() without naming the class.
const bool kRegistered = RegisterCommandOf<ReplayCommand>(
    "replay", "Replay a data file through the program's computations at full speed");

}  // namespace

}  // namespace veltrane::app::cli
