// A whole-run chart as data: panels stacked over one shared time axis, each with its title, value
// axis and traces reduced to pixel columns; and where each part sits on the page.
#pragma once

#include <string>
#include <vector>

#include "platform/picture/screen_picture.h"
#include "plot/axis_ticks.h"
#include "plot/trace_envelope.h"

namespace veltrane::app::plot {

struct ChartTrace {
  std::string name;        // UTF-8, for the legend
  std::string short_name;  // UTF-8, for a legend too long with the names
  picture::Rgb color;
  std::vector<ColumnValues> columns;  // columns of the panel's plot area
};

struct ChartPanel {
  std::string title;  // UTF-8
  std::string note;   // UTF-8, in small type after the title
  AxisRange y;
  std::vector<Tick> y_ticks;
  std::vector<ChartTrace> traces;
  bool legend = false;  // names the traces in their colours
};

struct Chart {
  int width = 0;  // device units: pixels for PNG, points for SVG and PDF
  int height = 0;
  std::string heading;  // UTF-8, above the first panel
  AxisRange x;
  std::vector<Tick> x_ticks;
  std::string x_caption;
  std::vector<ChartPanel> panels;
};

struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Page room around and between the plot areas.
inline constexpr int kLeftMargin = 84;  // the value labels
inline constexpr int kRightMargin = 24;
inline constexpr int kHeadingHeight = 34;
inline constexpr int kTitleHeight = 24;     // above each plot area
inline constexpr int kPanelGap = 14;        // below each plot area but the last
inline constexpr int kTimeAxisHeight = 50;  // the time labels and caption under the last one
inline constexpr int kLeastPlotHeight = 40;
inline constexpr int kDefaultWidth = 1000;
inline constexpr int kDefaultPanelHeight = 230;

// The page height that gives each of `panels` the default height.
int DefaultHeight(int panels);

// The plot area of panel `index` of `panels` on a page of `width` x `height`; every panel gets the
// same height. Raises std::invalid_argument when the page leaves a panel less than
// kLeastPlotHeight or the plot areas less than 100 wide.
Area PlotArea(int width, int height, int panels, int index);

// About one value tick per 45 units of height, one time tick per 110 of width.
int ValueTickRoom(int plot_height);
int TimeTickRoom(int plot_width);

}  // namespace veltrane::app::plot
