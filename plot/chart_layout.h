// SPDX-License-Identifier: MIT
// Where every word of a chart goes, so that none is cut: titles shrink and then end in "…",
// legends wrap onto as many rows as they need, and a page too small for its words and panels is
// refused with the size it needs. The words are measured by the caller's font.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plot/chart.h"

namespace veltrane::plot {

// The advance of `text` at `size` (bold or not) in the chart's font.
using MeasureText = std::function<double(const std::string& text, double size, bool bold)>;

struct PlacedWords {
  std::string text;  // as drawn, shortened where it had to be
  double x = 0.0;    // start of the baseline (for a vertical text: its lower end)
  double y = 0.0;
  double size = 0.0;
  bool bold = false;
  bool vertical = false;  // read upwards
};

struct LegendEntry {
  std::size_t trace = 0;
  double x = 0.0;  // the swatch's start; the name follows it
  double y = 0.0;  // the name's baseline
  std::string name;
};

struct PanelLayout {
  Area plot;
  PlacedWords title;
  PlacedWords note;
  PlacedWords axis_label;  // the value axis's name, up the left edge
  std::vector<LegendEntry> legend;
  double tick_size = 0.0;  // of the value labels
};

struct ChartLayout {
  PlacedWords heading;
  std::vector<PanelLayout> panels;
  std::vector<PlacedWords> comments;  // up each comment's marker in the first panel
};

inline constexpr double kLegendSwatch = 18.0;
inline constexpr double kLegendGap = 6.0;  // between the swatch and the name
inline constexpr double kLabelSize = 11.0;
inline constexpr double kCommentSize = 9.0;

// Lays out `chart` and gives each panel the value ticks its height has room for (at least
// three). Raises std::invalid_argument naming the size the page needs when it is too small.
ChartLayout LayOutChart(Chart& chart, const MeasureText& measure);

// `text` cut at a character and ended with "…" so that it is at most `room` wide; empty when not
// even "…" fits.
std::string Shortened(const std::string& text, double room, double size, bool bold,
                      const MeasureText& measure);

}  // namespace veltrane::plot
