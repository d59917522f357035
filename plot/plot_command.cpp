// SPDX-License-Identifier: MIT
// The replay hands over each record's row; the points are kept whole (8 bytes of time and 4 for
// each trace per record) and reduced to pixel columns only once the run's time range is known.
#include "plot/plot_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

#include "batch/command_input.h"
#include "channels/limits/channel_limits.h"
#include "platform/runtime/runtime_error.h"
#include "platform/text/cp437_text.h"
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

// One value per record for each trace, and the record's place on the time axis.
class RunPoints final : public batch::ReplayRowSink {
 public:
  explicit RunPoints(const PlotOptions& options)
      : choices_(options.channels),
        constants_file_(batch::InputName(options.replay.constants_file)),
        balance_(options.balance),
        overlay_(options.overlay),
        elapsed_(options.elapsed),
        comments_(options.comments),
        data_file_(batch::InputName(options.replay.data_file)) {}

  void Start(const channels::ChannelTable& table) override {
    table_ = table;
    channels_ = batch::ResolveChannels(choices_, table, constants_file_);
    if (overlay_ && channels_.size() > kMostTracesApart) {
      throw RuntimeError(ErrorCode::Refused, "--overlay", 0,
                         "one panel tells " + std::to_string(kMostTracesApart) +
                             " traces apart, not " + std::to_string(channels_.size()) +
                             ": draw them without --overlay, or in more plots");
    }
    traces_.resize(channels_.size() + (balance_ ? 3 : 0));
  }

  void Take(const batch::ReplayRow& row) override {
    x_.push_back(elapsed_ ? row.elapsed_seconds : Moment(row));
    if (comments_ && (x_.size() == 1 || row.comment != comment_)) {
      comment_.assign(row.comment);
      marks_.push_back({x_.back(), text::Utf8OfField(row.comment)});
    }
    std::size_t trace = 0;
    for (const int channel : channels_)
      traces_[trace++].push_back(row.values[static_cast<std::size_t>(channel)]);
    if (trace == traces_.size()) return;
    traces_[trace++].push_back(row.joules_in);
    traces_[trace++].push_back(row.joules_out);
    traces_[trace].push_back(static_cast<float>(double{row.joules_in} - row.joules_out));
  }

  const channels::ChannelTable& Table() const { return table_; }
  const std::vector<int>& Channels() const { return channels_; }
  const std::vector<double>& X() const { return x_; }
  const std::vector<float>& Trace(std::size_t index) const { return traces_[index]; }
  const std::vector<CommentMark>& Comments() const { return marks_; }

 private:
  double Moment(const batch::ReplayRow& row) const {
    const auto moment = records::RecordMoment(row.date, row.time);
    if (!moment) {
      throw RuntimeError(ErrorCode::Refused, data_file_, 0,
                         "record " + std::to_string(row.record) +
                             " has no date and time to plot it by (plot over --elapsed seconds)");
    }
    return static_cast<double>(*moment);
  }

  channels::ChannelTable table_;
  std::vector<batch::ChannelChoice> choices_;
  std::string constants_file_;
  std::vector<int> channels_;
  bool balance_;
  bool overlay_;
  bool elapsed_;
  bool comments_;
  std::string comment_;  // the last record's, as it is
  std::vector<CommentMark> marks_;
  std::string data_file_;
  std::vector<double> x_;
  std::vector<std::vector<float>> traces_;
};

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

struct ValueSpan {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

void Widen(ValueSpan& span, std::vector<float>::const_iterator begin,
           std::vector<float>::const_iterator end) {
  for (const float value : std::span(begin, end)) {
    if (!std::isfinite(value)) continue;
    span.low = std::min(span.low, double{value});
    span.high = std::max(span.high, double{value});
  }
}

AxisRange TimeRange(const std::vector<double>& x) {
  const auto [low, high] = std::minmax_element(x.begin(), x.end());
  if (*high > *low) return {*low, *high};
  return {*low - 30.0, *high + 30.0};
}

ChartTrace MakeTrace(std::string name, std::string short_name, picture::Rgb color,
                     const RunPoints& points, std::size_t index, const Chart& chart) {
  return {std::move(name), std::move(short_name), color, 0,
          TraceEnvelope(points.X(), points.Trace(index), chart.x, PlotWidth(chart.width))};
}

// The panel's value axis from its traces from record `skip` on (0: all); a panel of values that
// are all NaN or infinite shows the range around 0.
void FinishPanel(ChartPanel& panel, const RunPoints& points, std::size_t first_trace,
                 std::size_t skip = 0) {
  ValueSpan span;
  for (std::size_t i = 0; i < panel.traces.size(); ++i) {
    const std::vector<float>& values = points.Trace(first_trace + i);
    Widen(span, values.begin() + static_cast<std::ptrdiff_t>(skip), values.end());
  }
  panel.y = span.low <= span.high ? ValueRange(span.low, span.high) : ValueRange(0.0, 0.0);
}

// The energy balance. The first interval's joules out count channel 13's rise from the zero the
// computation starts with, far beyond any other interval's: the value axis spans the intervals
// after it, and the panel says so when the first one is off the scale.
void AddBalancePanel(Chart& chart, const RunPoints& points, std::size_t first_trace) {
  ChartPanel& balance = chart.panels.emplace_back();
  balance.title = "Energy balance of each display interval (J)";
  balance.legend = true;
  balance.axis_label = "J";
  const std::pair<const char*, picture::Rgb> traces[] = {{"joules in", kJoulesInColor},
                                                         {"joules out", kJoulesOutColor},
                                                         {"in - out", kDifferenceColor}};
  for (std::size_t i = 0; i < std::size(traces); ++i) {
    balance.traces.push_back(MakeTrace(traces[i].first, traces[i].first, traces[i].second, points,
                                       first_trace + i, chart));
  }
  // Joules out, drawn over joules in, is dashed: where the two are one line (a balance that
  // closes), joules in shows between the dashes.
  balance.traces[1].dash = 1;
  const std::size_t skip = points.X().size() > 1 ? 1 : 0;
  FinishPanel(balance, points, first_trace, skip);
  for (std::size_t i = 0; skip == 1 && i < std::size(traces); ++i) {
    const float first = points.Trace(first_trace + i).front();
    if (first < balance.y.low || first > balance.y.high) {
      balance.note = "the first interval is off the scale";
    }
  }
}

std::string Heading(const PlotOptions& options, const RunPoints& points) {
  std::string heading = FileNameText(batch::InputName(options.replay.data_file)) + ": " +
                        std::to_string(points.X().size()) + " records";
  if (options.elapsed) return heading;
  auto moment = [](double at) {
    std::string iso = records::IsoTimestamp(static_cast<records::CivilSeconds>(at));
    iso[10] = ' ';
    return iso;
  };
  return heading + ", " + moment(points.X().front()) + " to " + moment(points.X().back());
}

Chart MakeChart(const PlotOptions& options, const channels::ChannelTable& table,
                const channels::limits::ChannelLimits& units, const RunPoints& points) {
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
  chart.x = TimeRange(points.X());
  chart.x_ticks = options.elapsed ? ValueTicks(chart.x, TimeTickRoom(width))
                                  : MomentTicks(chart.x, TimeTickRoom(width));
  chart.x_caption = options.elapsed ? "elapsed seconds" : "record date and time (local)";
  std::size_t trace = 0;
  for (const int channel : points.Channels()) {
    if (!options.overlay || chart.panels.empty()) chart.panels.emplace_back();
    ChartPanel& panel = chart.panels.back();
    ChartTrace made = MakeTrace(ChannelTitle(table, channel), ChannelLabel(table, channel),
                                picture::Rgb{}, points, trace++, chart);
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
    FinishPanel(panel, points, first);
    first += panel.traces.size();
  }
  if (options.balance) AddBalancePanel(chart, points, trace);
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
  RunPoints points(options);
  const auto no_screen_text = batch::OpenCommandOutput("");
  batch::ReplayRowSink* const sinks[] = {&points};
  batch::ReplayDataFile(options.replay, *no_screen_text, sinks);
  const std::string data_file = batch::InputName(options.replay.data_file);
  if (points.X().empty()) {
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
