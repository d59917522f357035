// SPDX-License-Identifier: MIT
#include "plot/trace_envelope.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace veltrane::plot {

std::vector<ColumnValues> TraceEnvelope(std::span<const double> x, std::span<const float> values,
                                        AxisRange x_range, int columns) {
  assert(x.size() == values.size() && columns > 0 && x_range.high > x_range.low);
  const double per_unit = columns / (x_range.high - x_range.low);
  std::vector<ColumnValues> envelope;
  std::vector<int> slot_of_column(static_cast<std::size_t>(columns), -1);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float value = values[i];
    if (!std::isfinite(value)) continue;
    const int column =
        std::clamp(static_cast<int>(std::floor((x[i] - x_range.low) * per_unit)), 0, columns - 1);
    int& slot = slot_of_column[static_cast<std::size_t>(column)];
    if (slot < 0) {
      slot = static_cast<int>(envelope.size());
      envelope.push_back({column, value, value, value, value});
      continue;
    }
    ColumnValues& seen = envelope[static_cast<std::size_t>(slot)];
    seen.low = std::min(seen.low, value);
    seen.high = std::max(seen.high, value);
    seen.last = value;
  }
  std::sort(envelope.begin(), envelope.end(),
            [](const ColumnValues& a, const ColumnValues& b) { return a.column < b.column; });
  return envelope;
}

}  // namespace veltrane::plot
