// SPDX-License-Identifier: MIT
// Trace colours: a channel's own colour where it reads on white, a dark counterpart where not.
#include "plot/trace_colors.h"

#include <gtest/gtest.h>

namespace veltrane::plot {
namespace {

using picture::kEgaColors;

TEST(TraceColors, PaleColoursGiveWayToDarkOnes) {
  const struct {
    float plot_color;
    int drawn;
  } cases[] = {
      {1.0F, 1},    // blue stays
      {4.0F, 4},    // red stays
      {0.0F, 0},    // black stays
      {3.0F, 3},    // cyan stays
      {12.0F, 12},  // light red stays
      {14.0F, 6},   // yellow becomes brown
      {10.0F, 2},   // light green becomes green
      {11.0F, 3},   // light cyan becomes cyan
      {7.0F, 8},    // light grey becomes dark grey
      {15.0F, 8},   // white becomes dark grey
      {30.0F, 6},   // colour numbers beyond 15 wrap, as on the screen: 30 is yellow
      {13.6F, 6},   // rounded first
      {1e9F, 0},    // no colour number at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plot_color);
    EXPECT_EQ(TraceColor(c.plot_color), kEgaColors[c.drawn]);
  }
}

TEST(TraceColors, ContrastRunsFromWhiteToBlack) {
  EXPECT_NEAR(ContrastOnWhite(kEgaColors[15]), 1.0, 1e-9);
  EXPECT_NEAR(ContrastOnWhite(kEgaColors[0]), 21.0, 1e-9);
}

}  // namespace
}  // namespace veltrane::plot
