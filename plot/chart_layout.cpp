// SPDX-License-Identifier: MIT
#include "plot/chart_layout.h"

#include <algorithm>
#include <stdexcept>

namespace veltrane::plot {

namespace {

constexpr double kTitleSizes[] = {13.0, 12.0, 11.0, 10.0};
constexpr double kHeadingSizes[] = {14.0, 13.0, 12.0, 11.0, 10.0};
constexpr double kLegendSpacing = 16.0;  // between one entry and the next
constexpr double kLegendRow = 16.0;      // each row of a legend under the title
constexpr double kTitleRise = 8.0;       // the title's baseline over the plot area
constexpr double kTickGap = 7.0;         // between a value label and the frame
constexpr double kAxisLabelBand = 22.0;  // the value axis's name at the page's left edge
constexpr double kLeastTickSize = 7.0;
constexpr std::string_view kEllipsis = "\u2026";

// The largest of `sizes` at which `text` is at most `room` wide, or the text shortened at the
// smallest.
PlacedWords Fitted(const std::string& text, double room, std::span<const double> sizes, bool bold,
                   const MeasureText& measure) {
  PlacedWords words{text, 0.0, 0.0, sizes.back(), bold, false};
  for (const double size : sizes) {
    if (measure(text, size, bold) <= room) {
      words.size = size;
      return words;
    }
  }
  words.text = Shortened(text, room, words.size, bold, measure);
  return words;
}

// The entries' rows when they flow from `x0` within `width`: the row of each and its x.
struct Flow {
  std::vector<LegendEntry> entries;
  int rows = 0;
};

Flow FlowLegend(const ChartPanel& panel, bool short_names, double left, double width,
                const MeasureText& measure) {
  Flow flow;
  double x = left;
  flow.rows = 1;
  for (std::size_t i = 0; i < panel.traces.size(); ++i) {
    const ChartTrace& trace = panel.traces[i];
    std::string name = short_names ? trace.short_name : trace.name;
    const double room = width - kLegendSwatch - kLegendGap;
    if (measure(name, kLabelSize, false) > room) {
      name = Shortened(name, room, kLabelSize, false, measure);
    }
    const double entry = kLegendSwatch + kLegendGap + measure(name, kLabelSize, false);
    if (x > left && x + entry > left + width) {
      x = left;
      ++flow.rows;
    }
    flow.entries.push_back({i, x, static_cast<double>(flow.rows), name});
    x += entry + kLegendSpacing;
  }
  return flow;
}

// A panel's words above its plot area, placed relative to the area's top left; the height they
// need above it.
struct Header {
  PlacedWords title;
  PlacedWords note;
  std::vector<LegendEntry> legend;  // y: the row, 0 for the title's
  int legend_rows = 0;              // under the title row
};

Header LayOutHeader(const ChartPanel& panel, double width, const MeasureText& measure) {
  Header header;
  double used = 0.0;
  if (!panel.note.empty()) {
    const double note_sizes[] = {kLabelSize, 10.0};
    header.note = Fitted(panel.note, std::max(width / 3, width - 160), note_sizes, false, measure);
  }
  const double note_width =
      panel.note.empty() ? 0.0 : measure(header.note.text, header.note.size, false) + 10;
  if (!panel.title.empty()) {
    header.title = Fitted(panel.title, width - note_width, kTitleSizes, true, measure);
    used = measure(header.title.text, header.title.size, true) + 10;
  }
  header.note.x = used;
  used += note_width;
  if (!panel.legend) return header;
  // On the title row, at its right end, when the whole legend fits there; else in rows of its
  // own under it, with the short names when the full ones need more than two rows.
  const double room = width - 4 - (used > 0 ? used + 14 : 0);
  Flow flow = FlowLegend(panel, false, 0.0, 1e9, measure);
  const LegendEntry& last = flow.entries.back();
  const double total = last.x + kLegendSwatch + kLegendGap + measure(last.name, kLabelSize, false);
  if (total <= room) {
    for (LegendEntry& entry : flow.entries) {
      entry.x += width - 4 - total;
      entry.y = 0;
    }
    header.legend = std::move(flow.entries);
    return header;
  }
  flow = FlowLegend(panel, false, 0.0, width, measure);
  if (flow.rows > 2) {
    Flow short_flow = FlowLegend(panel, true, 0.0, width, measure);
    if (short_flow.rows < flow.rows) flow = std::move(short_flow);
  }
  // An overlay has no title: its legend starts on the title row.
  const bool own_row = used > 0;
  for (LegendEntry& entry : flow.entries) entry.y = own_row ? entry.y : entry.y - 1;
  header.legend_rows = own_row ? flow.rows : flow.rows - 1;
  header.legend = std::move(flow.entries);
  return header;
}

double HeaderHeight(const Header& header) { return kTitleHeight + header.legend_rows * kLegendRow; }

std::string TooSmall(const Chart& chart, int width, int height) {
  return "a page of " + std::to_string(chart.width) + " x " + std::to_string(chart.height) +
         " is too small for its " + std::to_string(chart.panels.size()) +
         " panel(s) with their titles and legends: it needs at least " + std::to_string(width) +
         " x " + std::to_string(height);
}

// The value labels' size: the widest must fit between the axis's name and the frame.
double TickSize(const ChartPanel& panel, const MeasureText& measure) {
  double widest = 0.0;
  for (const Tick& tick : panel.y_ticks)
    widest = std::max(widest, measure(tick.label, kLabelSize, false));
  const double room = kLeftMargin - kTickGap - kAxisLabelBand;
  if (widest <= room) return kLabelSize;
  return std::max(kLeastTickSize, kLabelSize * room / widest);
}

void LayOutComments(const Chart& chart, const PanelLayout& first, const MeasureText& measure,
                    ChartLayout& layout) {
  const Area& area = first.plot;
  double free_from = area.left;
  for (const CommentMark& mark : chart.comments) {
    const double x =
        area.left + (mark.at - chart.x.low) / (chart.x.high - chart.x.low) * area.width;
    const double baseline = x + 3 + kCommentSize * 0.8;
    // A label would cover the one before it or leave the plot: the marker goes without it.
    if (baseline - kCommentSize < free_from || baseline > area.left + area.width - 2) continue;
    PlacedWords words{Shortened(mark.text, area.height - 8, kCommentSize, false, measure),
                      baseline,
                      area.top + area.height - 4.0,
                      kCommentSize,
                      false,
                      true};
    if (words.text.empty()) continue;
    free_from = baseline + 2;
    layout.comments.push_back(std::move(words));
  }
}

}  // namespace

std::string Shortened(const std::string& text, double room, double size, bool bold,
                      const MeasureText& measure) {
  if (measure(text, size, bold) <= room) return text;
  // Cut at the starts of UTF-8 characters, the longest that fits with the ellipsis.
  std::size_t low = 0;
  std::size_t high = text.size();
  std::string best;
  while (low < high) {
    std::size_t middle = (low + high + 1) / 2;
    while (middle > 0 && middle < text.size() && (text[middle] & 0xC0) == 0x80) --middle;
    if (middle <= low) break;
    std::string candidate = text.substr(0, middle);
    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
    candidate += kEllipsis;
    if (measure(candidate, size, bold) <= room) {
      best = std::move(candidate);
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  if (best.empty() && measure(std::string(kEllipsis), size, bold) <= room) {
    best = std::string(kEllipsis);
  }
  return best;
}

ChartLayout LayOutChart(Chart& chart, const MeasureText& measure) {
  const int panels = static_cast<int>(chart.panels.size());
  const int width = PlotWidth(chart.width);
  std::vector<Header> headers;
  double fixed = kHeadingHeight + kTimeAxisHeight + (panels - 1) * kPanelGap;
  for (const ChartPanel& panel : chart.panels) {
    headers.push_back(LayOutHeader(panel, std::max(width, kLeastPlotWidth), measure));
    fixed += HeaderHeight(headers.back());
  }
  const int least_height = static_cast<int>(fixed) + panels * kLeastPlotHeight;
  if (width < kLeastPlotWidth) {
    throw std::invalid_argument(TooSmall(chart, kLeftMargin + kLeastPlotWidth + kRightMargin,
                                         std::max(chart.height, least_height)));
  }
  const int plot_height = static_cast<int>((chart.height - fixed) / panels);
  if (plot_height < kLeastPlotHeight) {
    throw std::invalid_argument(TooSmall(chart, chart.width, least_height));
  }
  ChartLayout layout;
  layout.heading =
      Fitted(chart.heading, chart.width - kLeftMargin - 8.0, kHeadingSizes, true, measure);
  layout.heading.x = kLeftMargin;
  layout.heading.y = 22;
  double top = kHeadingHeight;
  for (int index = 0; index < panels; ++index) {
    ChartPanel& panel = chart.panels[static_cast<std::size_t>(index)];
    Header& header = headers[static_cast<std::size_t>(index)];
    PanelLayout& placed = layout.panels.emplace_back();
    const double title_baseline = top + kTitleHeight - kTitleRise;
    top += HeaderHeight(header);
    placed.plot = {kLeftMargin, static_cast<int>(top), width, plot_height};
    placed.title = std::move(header.title);
    placed.title.x = kLeftMargin;
    placed.title.y = title_baseline;
    placed.note = std::move(header.note);
    placed.note.x += kLeftMargin;
    placed.note.y = title_baseline;
    for (LegendEntry& entry : header.legend) {
      entry.x += kLeftMargin;
      entry.y = title_baseline + entry.y * kLegendRow;
    }
    placed.legend = std::move(header.legend);
    panel.y_ticks = ValueTicks(panel.y, ValueTickRoom(plot_height));
    placed.tick_size = TickSize(panel, measure);
    if (!panel.axis_label.empty()) {
      const double sizes[] = {kLabelSize, 10.0, 9.0};
      placed.axis_label = Fitted(panel.axis_label, plot_height - 4.0, sizes, false, measure);
      placed.axis_label.vertical = true;
      placed.axis_label.x = 6 + placed.axis_label.size;
      placed.axis_label.y = top + plot_height / 2.0 +
                            measure(placed.axis_label.text, placed.axis_label.size, false) / 2;
    }
    top += plot_height + kPanelGap;
  }
  if (!chart.comments.empty()) LayOutComments(chart, layout.panels.front(), measure, layout);
  return layout;
}

}  // namespace veltrane::plot
