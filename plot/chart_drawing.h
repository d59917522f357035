// SPDX-License-Identifier: MIT
// A chart drawn by cairo: one drawing, written as SVG, PNG or PDF.
#pragma once

#include <string>

#include "plot/chart.h"

namespace veltrane::plot {

enum class ChartFormat { Svg, Png, Pdf };

// The file's bytes. Cairo writes SVG text as glyph outlines; a transparent copy of every text is
// laid over them, as on a scanned page, so that the words of an SVG can be found, selected and
// read aloud. The words are laid out first (see chart_layout.h): raises std::invalid_argument
// for a page too small for them, std::runtime_error when cairo fails.
std::string DrawChart(Chart chart, ChartFormat format);

}  // namespace veltrane::plot
