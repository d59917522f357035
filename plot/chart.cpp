#include "plot/chart.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace veltrane::app::plot {

int DefaultHeight(int panels) {
  return kHeadingHeight + kTimeAxisHeight + panels * (kTitleHeight + kDefaultPanelHeight) +
         (panels - 1) * kPanelGap;
}

Area PlotArea(int width, int height, int panels, int index) {
  const int room = height - kHeadingHeight - kTimeAxisHeight - (panels - 1) * kPanelGap;
  const int plot_height = room / panels - kTitleHeight;
  const int plot_width = width - kLeftMargin - kRightMargin;
  if (plot_height < kLeastPlotHeight || plot_width < 100) {
    throw std::invalid_argument("a page of " + std::to_string(width) + " x " +
                                std::to_string(height) + " is too small for " +
                                std::to_string(panels) + " panel(s)");
  }
  const int top = kHeadingHeight + index * (kTitleHeight + plot_height + kPanelGap) + kTitleHeight;
  return {kLeftMargin, top, plot_width, plot_height};
}

int ValueTickRoom(int plot_height) { return std::max(2, plot_height / 45); }
int TimeTickRoom(int plot_width) { return std::max(2, plot_width / 110); }

}  // namespace veltrane::app::plot
