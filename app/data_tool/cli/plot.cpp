// SPDX-License-Identifier: MIT
// veltrane-data plot: chosen channels over the whole replayed run as SVG, PNG or PDF.
#include <string>
#include <tuple>

#include "app/data_tool/channel_list.h"
#include "app/data_tool/cli/cli_checks.h"
#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "app/data_tool/cli/shared_options.h"
#include "batch/command_input.h"
#include "plot/plot_command.h"

namespace veltrane::app::cli {

namespace {

class PlotCommand final : public Command {
 public:
  explicit PlotCommand(CLI::App& command) : Command(command), settings_(command, options_.replay) {
    command
        .add_option("--channels", channel_list_,
                    "Display channels to draw in this order, as 13,64-66 or TCELL,PIN")
        ->option_text("LIST")
        ->required()
        ->check(ChannelListCheck());
    command
        .add_option("-o,--output", options_.output_file,
                    "Write to FILE (replaced only when the plot succeeds); .svg, .png or .pdf; "
                    "- or none: standard output")
        ->option_text("FILE");
    command
        .add_option("--format", format_,
                    "svg, png or pdf (default: from the output's extension; svg for standard "
                    "output)")
        ->option_text("F")
        ->check(CLI::IsMember({"svg", "png", "pdf"}));
    command
        .add_option("--size", size_,
                    "Page size in pixels (PNG) or points, as 1000x700 (default: 1000 wide, "
                    "about 270 high for each panel)")
        ->option_text("WxH")
        ->check(PageSize());
    command
        .add_option("--scale", options_.scale,
                    "Text, lines and margins F times their size on the same page, for large "
                    "pictures: --size 3000x2000 --scale 3 is a 1000x667 plot at three times the "
                    "detail (default 1)")
        ->option_text("F")
        ->check(CLI::Range(0.25, 8.0));
    command.add_flag("--elapsed", options_.elapsed,
                     "Over the run's elapsed seconds instead of the records' date and time");
    command.add_flag("--overlay", options_.overlay, "All channels in one panel");
    command.add_flag("--balance", options_.balance,
                     "A panel of the energy balance: joules in, joules out, their difference");
    command.add_flag("--comments", options_.comments,
                     "Mark where each operator's comment starts, with its text");
  }

  int Run() override {
    const bool to_standard_output =
        options_.output_file.empty() || batch::IsStandardStream(options_.output_file);
    // An explicit --format wins over the extension. Prefixing "plot." turns the bare word into a
    // file name, so FormatOfName serves both cases: "png" is looked up as "plot.png". With neither
    // a format nor a file, SVG is taken.
    const auto format = !format_.empty()     ? plot::FormatOfName("plot." + format_)
                        : to_standard_output ? plot::ChartFormat::Svg
                                             : plot::FormatOfName(options_.output_file);
    if (!format) return UsageError("name a .svg, .png or .pdf output file, or give --format");
    if (BothFromStandardInput(options_.replay)) return UsageError(kBothFromStandardInput);
    options_.format = *format;
    // Dereferencing is sound because PageSize() ran the same PageSizeOf on this text during the
    // parse. "1000x700" sets width 1000 and height 700; without --size both keep the defaults of
    // PlotOptions.
    if (!size_.empty()) std::tie(options_.width, options_.height) = *PageSizeOf(size_);
    return RunReported([&] {
      // Has to come before PlotDataFile, or a plot could replace the data or constants file it is
      // drawn from.
      batch::RefuseOutputsOntoInputs({options_.replay.data_file, options_.replay.constants_file},
                                     {options_.output_file});
      settings_.Take();
      options_.channels = ParseChannelList(channel_list_);
      plot::PlotDataFile(options_);
    });
  }

 private:
  // Must stay declared above settings_: members are built in declaration order, and settings_
  // binds its options to fields of options_.replay.
  plot::PlotOptions options_;
  ReplaySettings settings_;
  std::string channel_list_;
  std::string format_;
  std::string size_;
};

const bool kRegistered = RegisterCommandOf<PlotCommand>(
    "plot", "Draw chosen channels over the whole replayed run as SVG, PNG or PDF");

}  // namespace

}  // namespace veltrane::app::cli
