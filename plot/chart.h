// SPDX-License-Identifier: MIT
// A whole-run chart as data: panels stacked over one shared time axis, each with its title, value
// axis and traces reduced to pixel columns; and where each part sits on the page.
#pragma once

#include <string>
#include <vector>

#include "platform/picture/screen_picture.h"
#include "plot/axis_ticks.h"
#include "plot/trace_envelope.h"

namespace veltrane::plot {

// The lines a trace can be drawn with: solid, and three dashes (long, short, long and short).
inline constexpr int kTraceDashes = 4;

struct ChartTrace {
  std::string name;        // UTF-8, for the legend
  std::string short_name;  // UTF-8, for a legend too long with the names
  picture::Rgb color;
  int dash = 0;                       // 0 to kTraceDashes - 1: a solid line, then the dashes
  std::vector<ColumnValues> columns;  // columns of the panel's plot area
};

struct ChartPanel {
  std::string title;       // UTF-8
  std::string note;        // UTF-8, in small type after the title
  std::string axis_label;  // UTF-8, up the value axis
  AxisRange y;
  std::vector<Tick> y_ticks;  // laid out with the page (see chart_layout.h)
  std::vector<ChartTrace> traces;
  bool legend = false;  // names the traces in their colours
};

// Where an operator's comment starts, on the time axis.
struct CommentMark {
  double at = 0.0;
  std::string text;  // UTF-8
};

struct Chart {
  int width = 0;  // the units everything is laid out in: pixels for PNG, points for SVG and PDF
  int height = 0;
  double scale = 1.0;  // device units a layout unit
  int page_width = 0;  // device units: the page as asked for, about width x scale; 0: width
  int page_height = 0;
  std::string heading;  // UTF-8, above the first panel
  AxisRange x;
  std::vector<Tick> x_ticks;
  std::string x_caption;
  std::vector<ChartPanel> panels;
  std::vector<CommentMark> comments;  // marked in every panel, labelled in the first
};

struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Page room around and between the plot areas.
inline constexpr int kLeftMargin = 90;  // the value axis's name and labels
inline constexpr int kRightMargin = 24;
inline constexpr int kHeadingHeight = 34;
inline constexpr int kTitleHeight = 24;      // above each plot area, more for a legend's rows
inline constexpr int kPanelGap = 14;         // below each plot area but the last
inline constexpr int kTimeAxisHeight = 50;   // the time labels and caption under the last one
inline constexpr int kLeastPlotHeight = 60;  // three value labels
inline constexpr int kLeastPlotWidth = 240;  // three time labels
inline constexpr int kDefaultWidth = 1000;
inline constexpr int kDefaultPanelHeight = 230;

// The page height that gives each of `panels` the default height, with one title row each.
int DefaultHeight(int panels);

// The width of every plot area on a page `width` wide.
int PlotWidth(int width);

// At least three value ticks, about one per 45 units of height; one time tick per 110 of width.
int ValueTickRoom(int plot_height);
int TimeTickRoom(int plot_width);

}  // namespace veltrane::plot
