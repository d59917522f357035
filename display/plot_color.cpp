// SPDX-License-Identifier: MIT
// Plot colours as colour numbers.
#include "display/plot_color.h"

#include <string>

#include "platform/format/number_text.h"
#include "platform/runtime/integer_conversion.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::display {

// Turns a channel's stored plot colour into a whole colour number by rounding it to a 16-bit
// integer. The lookup by channel reads the table entry and, when the rounding overflows, raises an
// error that still carries the Overflow code but also names the constants file, the channel and
// the value.
int PlotColorNumber(float plot_color) { return runtime::RoundToInt16(plot_color); }

PlotColorOverflow::PlotColorOverflow(const std::string& file_name, int line, int channel,
                                     float plot_color)
    : runtime::RuntimeError(runtime::ErrorCode::Overflow, file_name, line,
                            "channel " + std::to_string(channel) + ": plot colour " +
                                format::NumberText(plot_color) + ": Overflow"),
      channel_(channel),
      plot_color_(plot_color) {}

int ChannelColorNumber(const channels::ChannelConfiguration& config, int channel) {
  const float plot_color = config.table[channel].PlotColor;
  try {
    return PlotColorNumber(plot_color);
  } catch (const runtime::RuntimeError& error) {
    // Other runtime errors pass on unchanged; the bare throw keeps their own type.
    if (error.Code() != runtime::ErrorCode::Overflow) throw;
    throw PlotColorOverflow(config.ConstantsFileName, 0, channel, plot_color);
  }
}

}  // namespace veltrane::display
