// SPDX-License-Identifier: MIT
// The points of a trace reduced to what a device pixel column can show: for each column the first,
// lowest, highest and last value that falls in it, as oscilloscope front-ends draw a long record.
// The points come one at a time in the records' order and each column keeps one entry: a million
// points become a few thousand, and the drawn line is the one all points would draw.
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

// The columns 0..columns-1 over `x_range`: a point at `x` falls in column
// floor((x - low) / (high - low) * columns), the right end in the last column.
class ColumnScale {
 public:
  ColumnScale(AxisRange x_range, int columns);
  int ColumnOf(double x) const;
  int Columns() const { return columns_; }

 private:
  double low_;
  double per_unit_;
  int columns_;
};

// A trace's envelope built point by point, in the records' order.
class ColumnEnvelope {
 public:
  explicit ColumnEnvelope(int columns);
  // A point in `column` (0..columns-1); NaN and infinite values are left out.
  void Add(int column, float value);
  // The columns that hold a finite value, left to right.
  std::vector<ColumnValues> Columns() const;

 private:
  std::vector<ColumnValues> columns_;  // a column of -1: no value has fallen in it
};

// The envelope of points held whole: `x` and `values` have one entry per point.
std::vector<ColumnValues> TraceEnvelope(std::span<const double> x, std::span<const float> values,
                                        AxisRange x_range, int columns);

}  // namespace veltrane::plot
