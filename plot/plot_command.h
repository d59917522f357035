// SPDX-License-Identifier: MIT
// veltrane-data plot: chosen channels of a whole replayed run over its time, as SVG, PNG or PDF.
#pragma once

#include <string>
#include <vector>

#include "batch/channel_choice.h"
#include "batch/replay.h"
#include "plot/chart_drawing.h"

namespace veltrane::plot {

struct PlotOptions {
  batch::ReplayOptions replay;  // the data file, its constants and range; its own outputs unused
  std::vector<batch::ChannelChoice>
      channels;             // display channels in the order to draw, at least one
  std::string output_file;  // host path; empty or "-": standard output
  ChartFormat format = ChartFormat::Svg;
  bool elapsed = false;   // over elapsed seconds instead of the records' date and time
  bool overlay = false;   // every channel in one panel instead of a panel each
  bool balance = false;   // a panel of the energy balance under the channels
  bool comments = false;  // a marker and the text where each operator's comment starts
  int width = kDefaultWidth;
  int height = 0;      // 0: room for the default height of each panel
  double scale = 1.0;  // text, lines and room this many times their size on the same page
};

// The format a file name's extension names (.svg, .png, .pdf in any letter case); none for
// another one.
std::optional<ChartFormat> FormatOfName(const std::string& file_name);

// Replays the file and draws the chart; the output appears only when all has succeeded. Memory
// does not grow with the run (see run_points.h). Raises RuntimeError carrying the file name: the
// replay's, a range without records, a record with no date and time to place it by (unless
// `elapsed`), a spool of points that cannot be made or written (naming its directory), a page too
// small for its panels and words (the message names the size it needs), a failed write.
void PlotDataFile(const PlotOptions& options);

}  // namespace veltrane::plot
