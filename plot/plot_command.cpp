// SPDX-License-Identifier: MIT
// The replay hands each record's row to the run's points (see run_points.h); the chart is made
// from their reduction to pixel columns once the replay is done.
#include "plot/plot_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "batch/command_input.h"
#include "channels/limits/channel_limits.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/cp437_text.h"
#include "plot/run_points.h"
#include "plot/trace_colors.h"
#include "records/record_timestamp.h"

namespace veltrane::plot {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

constexpr picture::Rgb kJoulesInColor = {0xC0, 0x20, 0x20};
constexpr picture::Rgb kJoulesOutColor = {0x20, 0x40, 0xC0};
constexpr picture::Rgb kDifferenceColor = {0x20, 0x20, 0x20};

// Colours that read well on white, in the order traces of one panel take them when their own
// colour is taken already: blue, red, green, magenta, brown, cyan, black, light blue, light red,
// light magenta, dark grey.
constexpr std::size_t kDistinctColors[] = {1, 4, 2, 5, 6, 3, 0, 9, 12, 13, 8};
// The traces one panel can tell apart: each distinct colour in each line.
constexpr std::size_t kMostTracesApart = std::size(kDistinctColors) * kTraceDashes;

// A code page 437 name as UTF-8, without its trailing blanks.
std::string NameText(const std::string& name) {
  return text::Utf8OfCp437(name.substr(0, name.find_last_not_of(' ') + 1));
}

// "chN SHORT", or "chN" for a channel without a short name.
std::string ChannelLabel(const channels::ChannelTable& table, int channel) {
  const std::string short_name = NameText(table[channel].ShortSymbolName);
  std::string label = "ch" + std::to_string(channel);
  return short_name.empty() ? label : label + " " + short_name;
}

// "long name (chN SHORT)", or the label alone for a channel without a long name.
std::string ChannelTitle(const channels::ChannelTable& table, int channel) {
  const std::string long_name = NameText(table[channel].LongSymbolName);
  const std::string label = ChannelLabel(table, channel);
  return long_name.empty() ? label : long_name + " (" + label + ")";
}

// The value axis of a channel's panel: its short name, or "chN" for a channel without one.
// The value axis of a channel's panel: its short name ("chN" for a channel without one) and its
// unit, as "TCELL [K]".
std::string AxisLabel(const channels::ChannelTable& table,
                      const channels::limits::ChannelLimits& units, int channel) {
  const std::string short_name = NameText(table[channel].ShortSymbolName);
  const std::string label = short_name.empty() ? "ch" + std::to_string(channel) : short_name;
  const std::string& unit = units[channel].unit;
  return unit.empty() ? label : label + " [" + unit + "]";
}

// An overlay's value axis: the unit its channels share, as "[K]"; none when they have none or
// several.
std::string SharedUnitLabel(const channels::limits::ChannelLimits& units,
                            const std::vector<int>& channels) {
  const std::string& unit = units[channels.front()].unit;
  for (const int channel : channels) {
    if (units[channel].unit != unit) return {};
  }
  return unit.empty() ? std::string() : "[" + unit + "]";
}

// The channel's own colour, unless an earlier trace of the panel has it; then the first distinct
// colour no trace has, and past those the colours come again with a dash no trace of that colour
// has.
void TakeColor(const ChartPanel& panel, float plot_color, ChartTrace& trace) {
  auto taken = [&](picture::Rgb color, int dash) {
    return std::any_of(panel.traces.begin(), panel.traces.end(), [&](const ChartTrace& other) {
      return other.color == color && other.dash == dash;
    });
  };
  const picture::Rgb own = TraceColor(plot_color);
  for (int dash = 0;; ++dash) {
    if (!taken(own, dash)) {
      trace.color = own;
      trace.dash = dash;
      return;
    }
    for (const std::size_t color : kDistinctColors) {
      if (!taken(picture::kEgaColors[color], dash)) {
        trace.color = picture::kEgaColors[color];
        trace.dash = dash;
        return;
      }
    }
  }
}

// A host file name for the heading. Its encoding is unknown: bytes outside printable ASCII show as
// '?'.
std::string FileNameText(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return (c & 0x80) != 0 || c < 0x20; }, '?');
  return name;
}

ChartTrace MakeTrace(std::string name, std::string short_name, picture::Rgb color,
                     const ReducedTrace& reduced) {
  return {std::move(name), std::move(short_name), color, 0, reduced.columns};
}

// The panel's value axis from its traces, of every record or of those after the first; a panel
// of values that are all NaN or infinite shows the range around 0.
void FinishPanel(ChartPanel& panel, const std::vector<ReducedTrace>& traces,
                 std::size_t first_trace, bool after_first = false) {
  ValueSpan span;
  for (std::size_t i = 0; i < panel.traces.size(); ++i) {
    const ReducedTrace& trace = traces[first_trace + i];
    const ValueSpan& own = after_first ? trace.span_after_first : trace.span;
    span.low = std::min(span.low, own.low);
    span.high = std::max(span.high, own.high);
  }
  panel.y = span.low <= span.high ? ValueRange(span.low, span.high) : ValueRange(0.0, 0.0);
}

// The energy balance. The first interval's joules out count channel 13's rise from the zero the
// computation starts with, far beyond any other interval's: the value axis spans the intervals
// after it, and the panel says so when the first one is off the scale.
void AddBalancePanel(Chart& chart, const std::vector<ReducedTrace>& reduced,
                     std::size_t first_trace, bool after_first) {
  ChartPanel& balance = chart.panels.emplace_back();
  balance.title = "Energy balance of each display interval (J)";
  balance.legend = true;
  balance.axis_label = "J";
  const std::pair<const char*, picture::Rgb> traces[] = {{"joules in", kJoulesInColor},
                                                         {"joules out", kJoulesOutColor},
                                                         {"in - out", kDifferenceColor}};
  for (std::size_t i = 0; i < std::size(traces); ++i) {
    balance.traces.push_back(
        MakeTrace(traces[i].first, traces[i].first, traces[i].second, reduced[first_trace + i]));
  }
  // Joules out, drawn over joules in, is dashed: where the two are one line (a balance that
  // closes), joules in shows between the dashes.
  balance.traces[1].dash = 1;
  FinishPanel(balance, reduced, first_trace, after_first);
  for (std::size_t i = 0; after_first && i < std::size(traces); ++i) {
    const float first = reduced[first_trace + i].first;
    if (first < balance.y.low || first > balance.y.high) {
      balance.note = "the first interval is off the scale";
    }
  }
}

std::string Heading(const PlotOptions& options, const RunPoints& points) {
  std::string heading = FileNameText(batch::InputName(options.replay.data_file)) + ": " +
                        std::to_string(points.Records()) + " records";
  if (options.elapsed) return heading;
  auto moment = [](double at) {
    std::string iso = records::IsoTimestamp(static_cast<records::CivilSeconds>(at));
    iso[10] = ' ';
    return iso;
  };
  return heading + ", " + moment(points.FirstX()) + " to " + moment(points.LastX());
}

Chart MakeChart(const PlotOptions& options, const channels::ChannelTable& table,
                const channels::limits::ChannelLimits& units, RunPoints& points) {
  Chart chart;
  const int panels = (options.overlay ? 1 : static_cast<int>(points.Channels().size())) +
                     (options.balance ? 1 : 0);
  // Laid out on a page `scale` times smaller, drawn scaled up: a large picture with words and
  // lines that can be read on it.
  chart.scale = options.scale;
  chart.width = static_cast<int>(std::lround(options.width / options.scale));
  chart.height = options.height != 0 ? static_cast<int>(std::lround(options.height / options.scale))
                                     : DefaultHeight(panels);
  chart.page_width = options.width;
  chart.page_height = options.height != 0
                          ? options.height
                          : static_cast<int>(std::lround(chart.height * options.scale));
  const int width = PlotWidth(chart.width);
  chart.heading = Heading(options, points);
  chart.x = points.XRange();
  chart.x_ticks = options.elapsed ? ValueTicks(chart.x, TimeTickRoom(width))
                                  : MomentTicks(chart.x, TimeTickRoom(width));
  chart.x_caption = options.elapsed ? "elapsed seconds" : "record date and time (local)";
  const std::vector<ReducedTrace> reduced = points.Reduce(ColumnScale(chart.x, width));
  std::size_t trace = 0;
  for (const int channel : points.Channels()) {
    if (!options.overlay || chart.panels.empty()) chart.panels.emplace_back();
    ChartPanel& panel = chart.panels.back();
    ChartTrace made = MakeTrace(ChannelTitle(table, channel), ChannelLabel(table, channel),
                                picture::Rgb{}, reduced[trace++]);
    TakeColor(panel, table[channel].PlotColor, made);
    panel.traces.push_back(std::move(made));
    if (panel.traces.size() == 1) panel.axis_label = AxisLabel(table, units, channel);
  }
  // Each panel's value axis spans its own traces, which follow one another in the points. An
  // overlay's legend stands for its title; its traces share no one name for the axis.
  std::size_t first = 0;
  for (ChartPanel& panel : chart.panels) {
    panel.legend = panel.traces.size() > 1;
    if (!panel.legend) panel.title = panel.traces[0].name;
    if (panel.legend) panel.axis_label = SharedUnitLabel(units, points.Channels());
    FinishPanel(panel, reduced, first);
    first += panel.traces.size();
  }
  if (options.balance) AddBalancePanel(chart, reduced, trace, points.Records() > 1);
  chart.comments = points.Comments();
  return chart;
}

}  // namespace

std::optional<ChartFormat> FormatOfName(const std::string& file_name) {
  std::string extension = std::filesystem::path(file_name).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".svg") return ChartFormat::Svg;
  if (extension == ".png") return ChartFormat::Png;
  if (extension == ".pdf") return ChartFormat::Pdf;
  return std::nullopt;
}

void PlotDataFile(const PlotOptions& options) {
  const channels::limits::ChannelLimits units = batch::UnitsBeside(options.replay.constants_file);
  RunPoints points({options.channels, batch::InputName(options.replay.constants_file),
                    batch::InputName(options.replay.data_file), options.balance, options.overlay,
                    kMostTracesApart, options.elapsed, options.comments});
  const auto no_screen_text = batch::OpenCommandOutput("");
  batch::ReplayRowSink* const sinks[] = {&points};
  batch::ReplayDataFile(options.replay, *no_screen_text, sinks);
  const std::string data_file = batch::InputName(options.replay.data_file);
  if (points.Records() == 0) {
    throw RuntimeError(ErrorCode::Refused, data_file, 0, "no records to plot");
  }
  std::string bytes;
  try {
    bytes = DrawChart(MakeChart(options, points.Table(), units, points), options.format);
  } catch (const std::invalid_argument& error) {
    throw RuntimeError(ErrorCode::Refused,
                       options.output_file.empty() || batch::IsStandardStream(options.output_file)
                           ? "standard output"
                           : options.output_file,
                       0, error.what());
  }
  const auto out = batch::OpenCommandOutput(options.output_file);
  out->Write(bytes);
  out->Finish();
}

}  // namespace veltrane::plot
