// SPDX-License-Identifier: MIT
#include "plot/chart.h"

#include <algorithm>

namespace veltrane::plot {

// Turns page constants into sizes; two panels, for example, take 34 + 50 + 2 x 254 + 14 = 606.
int DefaultHeight(int panels) {
  return kHeadingHeight + kTimeAxisHeight + panels * (kTitleHeight + kDefaultPanelHeight) +
         (panels - 1) * kPanelGap;
}

int PlotWidth(int width) { return width - kLeftMargin - kRightMargin; }

// A height of 230 gives 5, and anything under 180 gives 3.
int ValueTickRoom(int plot_height) { return std::max(3, plot_height / 45); }
int TimeTickRoom(int plot_width) { return std::max(3, plot_width / 110); }

}  // namespace veltrane::plot
