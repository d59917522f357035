// SPDX-License-Identifier: MIT
// Axis ranges and ticks at round numbers: 1, 2 or 5 times a power of ten for values, whole
// seconds, minutes, hours or days for moments.
#pragma once

#include <string>
#include <vector>

namespace veltrane::plot {

struct AxisRange {
  double low = 0.0;
  double high = 1.0;
};

struct Tick {
  double at = 0.0;
  std::string label;
};

// The range a panel shows for values from `low` to `high` (finite, low <= high): a small margin
// on both sides so that the extremes stay off the frame; a single value gets a range around it.
AxisRange ValueRange(double low, double high);

// Ticks at multiples of the roundest step that gives at most `most` ticks inside the range, each
// labelled with as many decimals as the step needs (in exponent form for very large or small
// numbers).
std::vector<Tick> ValueTicks(AxisRange range, int most);

// Ticks for moments in seconds (see record_timestamp.h) at whole seconds, minutes, hours, days,
// months or years: "hh:mm:ss", "hh:mm", "yyyy-mm-dd" at days and at each midnight, "yyyy-mm" at
// months, "yyyy" at years.
std::vector<Tick> MomentTicks(AxisRange range, int most);

}  // namespace veltrane::plot
