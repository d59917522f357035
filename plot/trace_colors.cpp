// SPDX-License-Identifier: MIT
#include "plot/trace_colors.h"

#include <cmath>

#include "display/plot_color.h"

namespace veltrane::plot {

namespace {

// Enough for a line one or two pixels wide to stand out; cyan and light magenta pass, yellow and
// light grey do not.
constexpr double kLeastContrast = 2.5;
constexpr std::size_t kDarkGrey = 8;

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

bool ReadsWell(std::size_t color) {
  return ContrastOnWhite(picture::kEgaColors[color]) >= kLeastContrast;
}

}  // namespace

double ContrastOnWhite(picture::Rgb color) {
  const double luminance =
      0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
  return 1.05 / (luminance + 0.05);
}

picture::Rgb TraceColor(float plot_color) {
  if (!(std::abs(plot_color) < 32767.5F)) return picture::kEgaColors[0];
  const auto color = static_cast<std::size_t>(display::PlotColorNumber(plot_color) & 15);
  if (ReadsWell(color)) return picture::kEgaColors[color];
  const std::size_t counterpart = color ^ 8U;  // the same hue in the other intensity
  return picture::kEgaColors[ReadsWell(counterpart) ? counterpart : kDarkGrey];
}

}  // namespace veltrane::plot
