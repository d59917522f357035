// SPDX-License-Identifier: MIT
// veltrane-data: the batch companion of veltrane. Options only; the commands do the work.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <tuple>

#include "app/data_tool/available_cores.h"
#include "app/data_tool/channel_list.h"
#include "app/data_tool/cli_checks.h"
#include "app/data_tool/commands.h"
#include "app/data_tool/replay_command.h"
#include "batch/command_input.h"
#include "batch/data_file_info.h"
#include "batch/message_line.h"
#include "platform/runtime/runtime_error.h"
#include "plot/plot_command.h"
#include "simulate/simulate.h"
#include "tables/channel_stats.h"

namespace {

// RunInfo keeps the larger of two statuses, so the order of the values counts: 0 for success, then
// 1 here, then kClosedPipe, which is 128 + 13 = 141 on Linux.
constexpr int kDataError = 1;   // a file that cannot be read or written, data that is refused
constexpr int kUsageError = 2;  // the command line itself
// Standard output's reader went away (`| head -1`): the status a shell gives cat or grep cut short
// the same way, so that `set -o pipefail` tells a cut output from a whole one.
constexpr int kClosedPipe = 128 + SIGPIPE;

using veltrane::app::AtLeast;
using veltrane::app::Decimal;
using veltrane::app::FileName;

// The parser writes into these fields through references taken by the Add functions, so the object
// must stay in place until parsing is over. Several subcommands bind the same field (`input`,
// `output`, `count`, `since`), which works because one run has one command. Fields such as
// `refrig_power`, `every` and `plot_size` hold checked text that the Take and Run functions
// convert later; an empty one means the option was not given.
struct Arguments {
  std::string input;
  std::string output;
  bool units = false;
  std::vector<std::string> inputs;
  veltrane::batch::RecordSelection range;
  // This value cannot tell whether --count was given, since 0 is a legal count. The option
  // pointers in Commands tell that.
  std::int64_t count = 0;
  std::string since;
  std::string until;
  bool strict = false;
  bool json = false;
  std::string every;
  int dump_jobs = 1;
  veltrane::simulate::SimulateOptions simulate;
  veltrane::app::ReplayOptions replay;
  veltrane::plot::PlotOptions plot;
  veltrane::tables::StatsOptions stats;
  std::string refrig_power;
  std::string channel_list;
  std::string plot_format;
  std::string plot_size;
};

// Pointers into the parser's tree, which `app` in main owns; they are good only while it lives.
// The Add functions fill them before parsing. Afterwards a subcommand or option tests true when it
// was on the command line, which is how RunChosen picks the command and how a given --count is
// told from a missing one.
struct Commands {
  CLI::App* export_constants = nullptr;
  CLI::App* import_constants = nullptr;
  CLI::App* dump = nullptr;
  CLI::Option* dump_count = nullptr;
  CLI::App* simulate = nullptr;
  CLI::App* replay = nullptr;
  CLI::Option* replay_count = nullptr;
  CLI::App* plot = nullptr;
  CLI::Option* plot_count = nullptr;
  CLI::App* info = nullptr;
  CLI::App* stats = nullptr;
  CLI::Option* stats_count = nullptr;
};

// Binds `arguments.output`, which stays empty without the option and so means standard output to
// OpenCommandOutput. Export, dump, info and stats share it; plot has an output field of its own.
void AddOutputOption(CLI::App& command, Arguments& arguments) {
  command
      .add_option(
          "-o,--output", arguments.output,
          "Write to FILE (replaced only when the command succeeds); - or none: standard output")
      ->option_text("FILE");
}

// The records' own times that choose records, and --strict, as every command that reads data
// files takes them.
void AddSelection(CLI::App& command, Arguments& arguments) {
  // Both times stay text here, checked for their form. TakeSelection converts them once the
  // command is known.
  command
      .add_option("--since", arguments.since,
                  "Only records dated at or after TIME (ISO 8601: 1992-06-01, 1992-06-01T08:30, "
                  "1992-06-01T08:30:15)")
      ->option_text("TIME")
      ->check(veltrane::app::IsoTime());
  command
      .add_option("--until", arguments.until,
                  "Only records dated at or before TIME (a day or a minute: up to its end)")
      ->option_text("TIME")
      ->check(veltrane::app::IsoTime());
  command.add_flag("--strict", arguments.strict,
                   "Refuse a damaged data file (cut short, empty) and a compressed one");
}

// Export takes its output as an option and import as a second positional, yet both end in
// `arguments.input` and `arguments.output`, so the one check of input against output in RunChosen
// covers both.
void AddConstantsCommands(CLI::App& app, Arguments& arguments, Commands& commands) {
  CLI::App* constants = app.add_subcommand("constants", "Convert constants files to and from CSV");
  // `constants` does no work by itself: export or import has to follow it.
  constants->require_subcommand(1);
  commands.export_constants = constants->add_subcommand("export", "Write a constants file as CSV");
  commands.export_constants
      ->add_option("FILE.CON", arguments.input, "Constants file to read (-: standard input)")
      ->required();
  AddOutputOption(*commands.export_constants, arguments);
  commands.export_constants->add_flag(
      "--units", arguments.units,
      "Add each channel's unit and limits (from the .LIM file beside it) as the columns unit, low, "
      "high");
  commands.import_constants =
      constants->add_subcommand("import",
                                "Make a constants file from CSV (nothing is written if any row is "
                                "refused); the columns unit, "
                                "low, high, when there, make the .LIM file beside it");
  commands.import_constants
      ->add_option("FILE.csv", arguments.input, "UTF-8 CSV to read (-: standard input)")
      ->required();
  commands.import_constants
      ->add_option("OUT.CON", arguments.output, "Constants file to write (-: standard output)")
      ->required();
}

void AddDumpCommand(CLI::App& app, Arguments& arguments, Commands& commands) {
  commands.dump = app.add_subcommand("dump", "Write the records of a data file as CSV");
  commands.dump->add_option("FILE.DAT", arguments.input, "Data file to read (-: standard input)")
      ->required();
  // The transform comes ahead of the check, so that AtLeast judges the text Decimal has left.
  commands.dump
      ->add_option("--from", arguments.range.from, "First record, counted from 1 (default 1)")
      ->option_text("N")
      ->transform(Decimal())
      ->check(AtLeast(1));
  // The option is kept because dump reads to the end unless --count was given, and `--count 0` is
  // a request for no records.
  commands.dump_count = commands.dump->add_option("--count", arguments.count,
                                                  "At most N records (default: to the end)");
  commands.dump_count->option_text("N")->transform(Decimal())->check(AtLeast(0));
  AddSelection(*commands.dump, arguments);
  AddOutputOption(*commands.dump, arguments);
  // Set before parsing, so the number of cores stands unless --jobs overwrites it.
  arguments.dump_jobs = veltrane::app::AvailableCores();
  commands.dump
      ->add_option("--jobs", arguments.dump_jobs,
                   "Threads at work: one reads, the others print rows (default: the cores "
                   "available)")
      ->option_text("N")
      ->check(CLI::Range(1, 1024));
}

void AddInfoCommand(CLI::App& app, Arguments& arguments, Commands& commands) {
  commands.info =
      app.add_subcommand("info", "Tell what data files hold, from their records' headers alone");
  // Bound to a vector, so the positional takes one file or several. `arguments.input` stays empty
  // for this command.
  commands.info->add_option("FILE.DAT", arguments.inputs, "Data files to read (-: standard input)")
      ->required();
  commands.info->add_flag("--json", arguments.json, "Write one JSON array, an object per file");
  AddSelection(*commands.info, arguments);
  AddOutputOption(*commands.info, arguments);
}

void AddSimulateCommand(CLI::App& app, Arguments& arguments, Commands& commands) {
  // Every option here is bound straight to the simulation's own options, so no Take function has
  // to run before SimulateDataFile.
  veltrane::simulate::SimulateOptions& options = arguments.simulate;
  CLI::App* simulate = app.add_subcommand(
      "simulate", "Write a data file of a day on the rig, made by the rig model");
  commands.simulate = simulate;
  simulate
      ->add_option("OUT.DAT", options.data_file,
                   "Data file to write (replaced only when all is written)")
      ->required();
  simulate->add_option("--records", options.records, "Records to write (required)")
      ->option_text("N")
      ->required()
      ->transform(Decimal())
      ->check(AtLeast(0));
  simulate->add_option("--seed", options.seed, "Seed of the rig's changes and noise (default 1)")
      ->option_text("S")
      ->transform(Decimal());
  simulate
      ->add_option("--constants", options.constants_file,
                   "Make the counts for these scale factors and offsets (default: 10 and 0)")
      ->option_text("FILE.CON");
  simulate
      ->add_option("--display-interval", options.display_interval,
                   "Seconds between records, a multiple of 10 (default 60)")
      ->option_text("S")
      ->transform(Decimal())
      ->check(veltrane::app::TickMultiple());
}

// What a replay writes: the CSV and its columns, the HDF5 file, the picture, the screen text.
void AddReplayOutputs(CLI::App& replay, Arguments& arguments) {
  veltrane::app::ReplayOptions& options = arguments.replay;
  // The two output options are kept for the callbacks further down, which ask whether either was
  // given. CLI11 runs those callbacks after it has read the whole command line, so `--channels 13
  // --csv out.csv` and the reverse order are both accepted. The pointers are captured by value
  // because these locals are gone by then.
  CLI::Option* csv =
      replay
          .add_option("--csv", options.csv_file,
                      "Write every record's computed values as CSV (-: standard output)")
          ->option_text("OUT")
          ->check(FileName());
  CLI::Option* hdf5 =
      replay
          .add_option("--hdf5", options.hdf5_file,
                      "Write every record's computed values as an HDF5 file (for h5py)")
          ->option_text("OUT.h5")
          ->check(FileName());
  replay
      .add_option("--channels", arguments.channel_list,
                  "The channel columns of the CSV and the HDF5 file in this order, as 64,13,0-7 or "
                  "TCELL,PIN (default: all of 0-71)")
      ->option_text("LIST")
      ->check(veltrane::app::ChannelListCheck())
      ->each([csv, hdf5](const std::string&) {
        // Either output will do, as the channel list orders the columns of both.
        if (csv->count() == 0 && hdf5->count() == 0)
          throw CLI::ValidationError("needs --csv or --hdf5");
      });
  replay
      .add_flag("--names", options.names, "Head the CSV's channel columns with their short names")
      ->each([csv](const std::string&) {
        // An HDF5 file alone does not satisfy --names, which changes only the CSV's headings.
        if (csv->count() == 0) throw CLI::ValidationError("needs --csv");
      });
  // No callback here: RunReplay makes the matching test for --comments after parsing, by looking
  // at the two file names.
  replay.add_flag("--comments", options.comments,
                  "A comment column in the CSV, a comment dataset in the HDF5 file");
  replay
      .add_flag("--units", options.units,
                "Take the units from the .LIM file beside the constants file: in the CSV's "
                "channel headings (ch13:TCELL[K] with --names) and the HDF5 file's units")
      ->each([csv, hdf5](const std::string&) {
        if (csv->count() == 0 && hdf5->count() == 0)
          throw CLI::ValidationError("--units", "needs --csv or --hdf5");
      });
  replay
      .add_option("--png", options.png_file,
                  "Write the run display after the last record as PNG (-: standard output)")
      ->option_text("OUT")
      ->check(veltrane::app::FileName());
  // The text goes to standard output, so RunReplay counts this flag together with `--csv -` and
  // `--png -`.
  replay.add_flag("--screen-text", options.screen_text,
                  "Print the run display's 43 text rows after the last record");
  // As for dump, the default has to be in place before parsing so that a given --jobs replaces it.
  options.jobs = veltrane::app::AvailableCores();
  replay
      .add_option("--jobs", options.jobs,
                  "Threads at work on the CSV: one computes, the others print rows (default: the "
                  "cores available)")
      ->option_text("N")
      ->transform(Decimal())
      ->check(CLI::Range(1, 1024));
}

// The data file, its constants, the replay's settings and range, as replay and plot take them;
// returns the --count option.
CLI::Option* AddReplaySettings(CLI::App& command, veltrane::batch::ReplayOptions& options,
                               Arguments& arguments) {
  // The files, the interval and the first record go straight into `options`. The count, the times,
  // --strict and the refrigerator power go into `arguments` instead, and reach `options` only
  // through TakeReplaySettings, which each command using this function must call before it starts
  // its work. A new option bound to `arguments` here needs a line there as well.
  command.add_option("DATAFILE", options.data_file, "Data file to replay (-: standard input)")
      ->required();
  command.add_option("--constants", options.constants_file, "Constants file of the rig (required)")
      ->option_text("FILE.CON")
      ->required();
  command
      .add_option("--display-interval", options.display_interval,
                  "Display interval in seconds (default 60)")
      ->option_text("S")
      ->transform(Decimal())
      ->check(CLI::Range(1, 32767));
  // Kept as text so that a missing option leaves the power already in `options` alone; SingleOf
  // converts it when there is one.
  command
      .add_option("--refrig-power", arguments.refrig_power, "Refrigerator power (default 2.0065)")
      ->option_text("W")
      ->check(veltrane::app::SingleNumber());
  command.add_option("--from", options.from, "First record, counted from 1 (default 1)")
      ->option_text("N")
      ->transform(Decimal())
      ->check(AtLeast(1));
  // Returned to the caller because only the option itself knows whether it was given.
  CLI::Option* count =
      command.add_option("--count", arguments.count, "At most N records (default: to the end)");
  count->option_text("N")->transform(Decimal())->check(AtLeast(0));
  AddSelection(command, arguments);
  return count;
}

void AddReplayCommand(CLI::App& app, Arguments& arguments, Commands& commands) {
  CLI::App* replay = app.add_subcommand(
      "replay", "Replay a data file through the program's computations at full speed");
  commands.replay = replay;
  // The returned option is stored for RunReplay, which hands it to TakeReplaySettings.
  commands.replay_count = AddReplaySettings(*replay, arguments.replay, arguments);
  AddReplayOutputs(*replay, arguments);
}

void AddPlotCommand(CLI::App& app, Arguments& arguments, Commands& commands) {
  veltrane::plot::PlotOptions& options = arguments.plot;
  CLI::App* plot = app.add_subcommand(
      "plot", "Draw chosen channels over the whole replayed run as SVG, PNG or PDF");
  commands.plot = plot;
  commands.plot_count = AddReplaySettings(*plot, options.replay, arguments);
  // Required, unlike in replay and stats, so RunPlot parses the list without asking whether it is
  // empty.
  plot->add_option("--channels", arguments.channel_list,
                   "Display channels to draw in this order, as 13,64-66 or TCELL,PIN")
      ->option_text("LIST")
      ->required()
      ->check(veltrane::app::ChannelListCheck());
  // Bound to the plot's own field and not to `arguments.output`, so RunPlot compares this name
  // with the input files itself.
  plot->add_option("-o,--output", options.output_file,
                   "Write to FILE (replaced only when the plot succeeds); .svg, .png or .pdf; "
                   "- or none: standard output")
      ->option_text("FILE");
  // The three names are also file extensions, which RunPlot uses to send them through the same
  // lookup as an output file's name.
  plot->add_option("--format", arguments.plot_format,
                   "svg, png or pdf (default: from the output's extension; svg for standard "
                   "output)")
      ->option_text("F")
      ->check(CLI::IsMember({"svg", "png", "pdf"}));
  // RunPlot relies on this check: it dereferences the parsed size without testing it.
  plot->add_option("--size", arguments.plot_size,
                   "Page size in pixels (PNG) or points, as 1000x700 (default: 1000 wide, "
                   "about 270 high for each panel)")
      ->option_text("WxH")
      ->check(veltrane::app::PageSize());
  plot->add_flag("--elapsed", options.elapsed,
                 "Over the run's elapsed seconds instead of the records' date and time");
  plot->add_flag("--overlay", options.overlay, "All channels in one panel");
  plot->add_flag("--balance", options.balance,
                 "A panel of the energy balance: joules in, joules out, their difference");
  plot->add_flag("--comments", options.comments,
                 "Mark where each operator's comment starts, with its text");
}

void AddStatsCommand(CLI::App& app, Arguments& arguments, Commands& commands) {
  veltrane::tables::StatsOptions& options = arguments.stats;
  CLI::App* stats = app.add_subcommand(
      "stats", "Per channel statistics of a replayed run as CSV, for the run or for each period");
  commands.stats = stats;
  commands.stats_count = AddReplaySettings(*stats, options.replay, arguments);
  // An absent list stays empty, and RunStats then leaves the channels of the options as they are.
  stats
      ->add_option("--channels", arguments.channel_list,
                   "Display channels in this order, as 13,64-66 or TCELL,PIN (default: all of "
                   "0-71)")
      ->option_text("LIST")
      ->check(veltrane::app::ChannelListCheck());
  // Checked here as text and converted by StatsPeriodOf in RunStats; without it the statistics are
  // for the whole run.
  stats
      ->add_option("--every", arguments.every,
                   "A row per channel for each PERIOD of the records' time, as 1h, 30min, 15s, 1d")
      ->option_text("PERIOD")
      ->check(veltrane::app::Period());
  AddOutputOption(*stats, arguments);
}

// Runs a command; its failure becomes one line on standard error.
int Run(const std::function<void()>& command) {
  // An exception has already destroyed the command's local outputs when a handler runs, so one
  // that was not finished leaves no file. A closed pipe gets its status without a message, because
  // the reader simply had enough. RuntimeError has a branch of its own so that the message
  // includes the place given by Located(). Anything not derived from std::exception passes
  // through.
  try {
    command();
    return 0;
  } catch (const veltrane::batch::ClosedPipe&) {
    return kClosedPipe;
  } catch (const veltrane::runtime::RuntimeError& error) {
    veltrane::batch::PrintMessage(error.Located());
  } catch (const std::exception& error) {
    veltrane::batch::PrintMessage(error.what());
  }
  return kDataError;
}

// The settings AddReplaySettings leaves in `arguments`.
void TakeSelection(const Arguments& arguments,
                   std::optional<veltrane::records::CivilSeconds>& since,
                   std::optional<veltrane::records::CivilSeconds>& until) {
  // A time names a span, and each option takes its own end of it: `--since 1992-06-01` starts with
  // the first moment of that day, `--until 1992-06-01` goes on to the day's end. An empty text
  // leaves the bound unset.
  if (!arguments.since.empty()) since = veltrane::app::IsoSpanOf(arguments.since).first;
  if (!arguments.until.empty()) until = veltrane::app::IsoSpanOf(arguments.until).second;
}

void TakeReplaySettings(const CLI::Option& count, const Arguments& arguments,
                        veltrane::batch::ReplayOptions& options) {
  // Tests whether --count was on the command line, not its value: `--count 0` is passed on as 0,
  // while a missing option leaves `options.count` untouched.
  if (count) options.count = arguments.count;
  TakeSelection(arguments, options.since, options.until);
  options.strict = arguments.strict;
  if (!arguments.refrig_power.empty())
    options.refrig_power = veltrane::app::SingleOf(arguments.refrig_power);
}

// For combinations of options the parser cannot judge. It is called outside Run, so these end with
// kUsageError and not kDataError.
int UsageError(const char* message) {
  std::fprintf(stderr, "veltrane-data: %s (try --help)\n", message);
  return kUsageError;
}

// One stream cannot supply two files: whichever was read first would leave nothing for the other.
bool BothFromStandardInput(const veltrane::batch::ReplayOptions& options) {
  return veltrane::batch::IsStandardStream(options.data_file) &&
         veltrane::batch::IsStandardStream(options.constants_file);
}
constexpr const char* kBothFromStandardInput =
    "standard input can be DATAFILE or the --constants file, not both";

int RunReplay(const Commands& commands, Arguments& arguments) {
  using namespace veltrane;
  using namespace veltrane::app;
  app::ReplayOptions& options = arguments.replay;
  // Counts the outputs that claim standard output, as two would mix their bytes. `--csv -
  // --screen-text` gives 1 + 0 + 1 = 2 and is refused; `--csv - --png run.png` gives 1 and goes
  // ahead.
  const int standard_outputs = static_cast<int>(batch::IsStandardStream(options.csv_file)) +
                               static_cast<int>(batch::IsStandardStream(options.png_file)) +
                               static_cast<int>(options.screen_text);
  if (standard_outputs > 1)
    return UsageError(
        "only one of --csv -, --png - and --screen-text can write to standard output");
  if (BothFromStandardInput(options)) return UsageError(kBothFromStandardInput);
  // Tested apart from the count above, because here even a single use is refused.
  if (batch::IsStandardStream(options.hdf5_file))
    return UsageError("--hdf5 needs a file: HDF5 cannot be written to standard output");
  if (options.comments && options.csv_file.empty() && options.hdf5_file.empty())
    return UsageError("--comments needs --csv or --hdf5");
  // The tests above concern the command line and end with status 2. From here on a failure
  // concerns files or data, and Run makes it status 1.
  return Run([&] {
    // Done before any file is opened for writing, so an output named like an input cannot replace
    // it.
    batch::RefuseOutputsOntoInputs({options.data_file, options.constants_file},
                                   {options.csv_file, options.hdf5_file, options.png_file});
    TakeReplaySettings(*commands.replay_count, arguments, options);
    // An empty list means --channels was not given, and the default channels stay.
    if (!arguments.channel_list.empty())
      options.channels = ParseChannelList(arguments.channel_list);
    // The empty name opens standard output. The temporary that owns it lives until the end of this
    // statement, so the reference is good for the whole replay.
    const batch::ReplaySummary summary =
        app::ReplayDataFile(options, *batch::OpenCommandOutput(""));
    // Without an output, the replay says what it did.
    if (options.csv_file.empty() && options.hdf5_file.empty() && options.png_file.empty() &&
        !options.screen_text) {
      const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput("");
      out->Write(batch::ReplaySummaryText(summary));
      out->Finish();
    }
  });
}

int RunPlot(const Commands& commands, Arguments& arguments) {
  using namespace veltrane;
  using namespace veltrane::app;
  plot::PlotOptions& options = arguments.plot;
  // An option left out and an explicit - are the same choice, and both lead to SVG when no format
  // is named.
  const bool to_standard_output =
      options.output_file.empty() || batch::IsStandardStream(options.output_file);
  // An explicit --format wins, then standard output means SVG, and otherwise the file's extension
  // decides. The format is put behind "plot." so that FormatOfName can read it like a file name:
  // pdf becomes plot.pdf. With `-o run.png --format svg` the result is therefore SVG in a file
  // called run.png. The value is an optional, empty when the extension is not recognized.
  const auto format = !arguments.plot_format.empty()
                          ? plot::FormatOfName("plot." + arguments.plot_format)
                      : to_standard_output ? plot::ChartFormat::Svg
                                           : plot::FormatOfName(options.output_file);
  if (!format) return UsageError("name a .svg, .png or .pdf output file, or give --format");
  if (BothFromStandardInput(options.replay)) return UsageError(kBothFromStandardInput);
  options.format = *format;
  // The size passed PageSize() during parsing, so there is a value to dereference: 1000x700 sets
  // the width to 1000 and the height to 700. Without --size both keep what the options hold.
  if (!arguments.plot_size.empty()) {
    std::tie(options.width, options.height) = *PageSizeOf(arguments.plot_size);
  }
  return Run([&] {
    batch::RefuseOutputsOntoInputs({options.replay.data_file, options.replay.constants_file},
                                   {options.output_file});
    // Has to come before PlotDataFile, which sees --count, the times, --strict and the power only
    // through `options.replay`.
    TakeReplaySettings(*commands.plot_count, arguments, options.replay);
    options.channels = ParseChannelList(arguments.channel_list);
    plot::PlotDataFile(options);
  });
}

// Each file told in turn; one that fails is named on standard error and the others are told all
// the same (nothing is written when none could be).
int RunInfo(Arguments& arguments) {
  using namespace veltrane;
  using namespace veltrane::app;
  // The stream is used up by its first reading, so a second - would find nothing.
  if (std::count_if(arguments.inputs.begin(), arguments.inputs.end(), batch::IsStandardStream) > 1)
    return UsageError("standard input can be named only once");
  batch::RecordSelection selection;
  TakeSelection(arguments, selection.since, selection.until);
  std::vector<batch::DataFileInfo> infos;
  int status = 0;
  for (const std::string& file : arguments.inputs) {
    // Each file has a Run of its own, so an exception adds no entry to `infos` and the loop goes
    // on to the next file. The larger status is kept: for a good, a bad and a good file, `infos`
    // has two entries and the status is 1, not the 0 of the last one.
    status = std::max(status, Run([&] {
                        infos.push_back(batch::ReadDataFileInfo(file, selection, arguments.strict));
                      }));
  }
  // Leaves before the output is opened, so a file named by -o is not replaced by an empty one.
  if (infos.empty()) return status;
  // The output is opened only now, when the reading is over, and a failure to write is caught
  // separately from the failures to read.
  const int written = Run([&] {
    const std::unique_ptr<batch::CommandOutput> out = batch::OpenCommandOutput(arguments.output);
    if (arguments.json) {
      out->Write(batch::DataFileInfoJson(infos));
    } else {
      for (std::size_t i = 0; i < infos.size(); ++i) {
        out->Write((i > 0 ? "\n" : "") + batch::DataFileInfoText(infos[i]));
      }
    }
    out->Finish();
  });
  // A write failure takes precedence: when one file was bad and the pipe then closed, the status
  // is kClosedPipe. If the writing went well, an earlier bad file still shows in the status.
  return written != 0 ? written : status;
}

int RunStats(const Commands& commands, Arguments& arguments) {
  using namespace veltrane;
  using namespace veltrane::app;
  tables::StatsOptions& options = arguments.stats;
  if (BothFromStandardInput(options.replay)) return UsageError(kBothFromStandardInput);
  return Run([&] {
    // Carries the shared settings over before WriteChannelStats reads them from `options.replay`.
    TakeReplaySettings(*commands.stats_count, arguments, options.replay);
    if (!arguments.channel_list.empty())
      options.channels = ParseChannelList(arguments.channel_list);
    if (!arguments.every.empty()) options.every = tables::StatsPeriodOf(arguments.every);
    // The output belongs to a temporary that lasts until the call returns. If the call throws, it
    // is destroyed on the way out, before Run prints the message.
    tables::WriteChannelStats(options, *batch::OpenCommandOutput(arguments.output));
  });
}

int RunChosen(const Commands& commands, Arguments& arguments) {
  using namespace veltrane;
  using namespace veltrane::app;
  // Simulate, replay and plot are handled ahead of the shared check below because they keep their
  // file names in their own options, not in `arguments.input` and `arguments.output`.
  if (*commands.simulate) {
    return Run([&] {
      batch::RefuseOutputsOntoInputs({arguments.simulate.constants_file},
                                     {arguments.simulate.data_file});
      simulate::SimulateDataFile(arguments.simulate);
    });
  }
  if (*commands.replay) return RunReplay(commands, arguments);
  if (*commands.plot) return RunPlot(commands, arguments);
  // Run has already printed the reason for a refusal, so its status is just passed on; 0 means the
  // command may go ahead.
  if (const int refused =
          Run([&] { batch::RefuseOutputsOntoInputs({arguments.input}, {arguments.output}); });
      refused != 0) {
    return refused;
  }
  if (*commands.export_constants) {
    return Run([&] {
      // The export is complete, its Finish() included, before the loop prints the first warning.
      // Warnings do not change the status, which stays 0.
      for (const std::string& warning : ExportConstants(
               arguments.input, *batch::OpenCommandOutput(arguments.output), arguments.units))
        batch::PrintWarning(warning);
    });
  }
  if (*commands.import_constants) {
    return Run([&] {
      // As with export, the files are in place before the warnings are printed.
      for (const std::string& warning : ImportConstants(arguments.input, arguments.output))
        batch::PrintWarning(warning);
    });
  }
  if (*commands.info) return RunInfo(arguments);
  if (*commands.stats) return RunStats(commands, arguments);
  // What is left is dump: the parser demands a subcommand, and each of the others has returned by
  // now. The count is set only when given, so that its absence still means to the end.
  if (*commands.dump_count) arguments.range.count = arguments.count;
  return Run([&] {
    // Dump and info use TakeSelection directly, as they have no replay options to fill.
    TakeSelection(arguments, arguments.range.since, arguments.range.until);
    DumpDataFile(arguments.input, arguments.range, arguments.strict, arguments.dump_jobs,
                 *batch::OpenCommandOutput(arguments.output));
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Batch companion of veltrane: constants files to and from CSV, data files as CSV, "
      "replays at full speed, whole-run plots, per-channel statistics, what a data file holds, "
      "data made by the rig model.",
      "veltrane-data"};
  app.set_version_flag("--version", "veltrane-data " VELTRANE_VERSION);
  // Exactly one subcommand, which is what lets the subcommands share fields of Arguments.
  app.require_subcommand(1);
  // The parser's message can quote what the user typed, so it is escaped to keep the error on one
  // line, in the same form as UsageError prints.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "veltrane-data: " + veltrane::batch::EscapedForALine(error.what()) + " (try --help)\n";
  });
  // Both must exist before the Add functions run, which bind options to the one and store pointers
  // in the other, and must last until RunChosen returns.
  Arguments arguments;
  Commands commands;
  AddConstantsCommands(app, arguments, commands);
  AddDumpCommand(app, arguments, commands);
  AddSimulateCommand(app, arguments, commands);
  AddReplayCommand(app, arguments, commands);
  AddPlotCommand(app, arguments, commands);
  AddInfoCommand(app, arguments, commands);
  AddStatsCommand(app, arguments, commands);
  // A closed standard output shows as EPIPE on the write, so the command can stop cleanly and
  // leave no temporary file behind.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 also reports --help and --version by an exception; exit() prints their text and
    // returns 0. Its various codes for real errors all become kUsageError.
    return app.exit(error) == 0 ? 0 : kUsageError;
  }
  return RunChosen(commands, arguments);
}
