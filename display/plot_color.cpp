// SPDX-License-Identifier: MIT
// Plot colours as colour numbers.
#include "display/plot_color.h"

#include "platform/runtime/integer_conversion.h"

namespace veltrane::display {

int PlotColorNumber(float plot_color) { return runtime::RoundToInt16(plot_color); }

}  // namespace veltrane::display
