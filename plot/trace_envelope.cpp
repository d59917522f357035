// SPDX-License-Identifier: MIT
#include "plot/trace_envelope.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace veltrane::plot {

// Reduces a trace to the first, lowest, highest and last value in each pixel column. ColumnScale
// turns x into a column, ColumnEnvelope folds the value into that column's entry, and
// TraceEnvelope joins the two for points already in memory. The range must have a width, since the
// scale divides by it.
ColumnScale::ColumnScale(AxisRange x_range, int columns)
    : low_(x_range.low), per_unit_(columns / (x_range.high - x_range.low)), columns_(columns) {
  assert(columns > 0 && x_range.high > x_range.low);
}

int ColumnScale::ColumnOf(double x) const {
  // Over 0 to 10 in 5 columns, x = 3 gives floor(1.5) = 1, and x = 10 gives 5, clamped to 4.
  return std::clamp(static_cast<int>(std::floor((x - low_) * per_unit_)), 0, columns_ - 1);
}

ColumnEnvelope::ColumnEnvelope(int columns)
    : columns_(static_cast<std::size_t>(columns), ColumnValues{-1}) {}

void ColumnEnvelope::Add(int column, float value) {
  if (!std::isfinite(value)) return;
  ColumnValues& seen = columns_[static_cast<std::size_t>(column)];
  // The column's first finite value sets all four fields; later ones leave `first` alone.
  if (seen.column < 0) {
    seen = {column, value, value, value, value};
    return;
  }
  seen.low = std::min(seen.low, value);
  seen.high = std::max(seen.high, value);
  seen.last = value;
}

std::vector<ColumnValues> ColumnEnvelope::Columns() const {
  std::vector<ColumnValues> held;
  std::copy_if(columns_.begin(), columns_.end(), std::back_inserter(held),
               [](const ColumnValues& c) { return c.column >= 0; });
  return held;
}

std::vector<ColumnValues> TraceEnvelope(std::span<const double> x, std::span<const float> values,
                                        AxisRange x_range, int columns) {
  assert(x.size() == values.size());
  const ColumnScale scale(x_range, columns);
  ColumnEnvelope envelope(columns);
  for (std::size_t i = 0; i < x.size(); ++i) envelope.Add(scale.ColumnOf(x[i]), values[i]);
  return envelope.Columns();
}

}  // namespace veltrane::plot
