// SPDX-License-Identifier: MIT
// The points of a trace reduced to what a device pixel column can show: for each column the first,
// lowest, highest and last value that falls in it, as oscilloscope front-ends draw a long record.
// A million points become a few thousand, and the drawn line is the one all points would draw.
#pragma once

#include <span>
#include <vector>

#include "plot/axis_ticks.h"

namespace veltrane::plot {

struct ColumnValues {
  int column = 0;
  float first = 0.0F;
  float low = 0.0F;
  float high = 0.0F;
  float last = 0.0F;
};

// The columns 0..columns-1 that hold a finite value, left to right. A point at `x` falls in column
// floor((x - low) / (high - low) * columns), the right end in the last column. `x` and `values`
// have one entry per point; NaN and infinite values are left out.
std::vector<ColumnValues> TraceEnvelope(std::span<const double> x, std::span<const float> values,
                                        AxisRange x_range, int columns);

}  // namespace veltrane::plot
