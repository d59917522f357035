// Plot colours as colour numbers.
#include "display/plot_color.h"

#include <string>

#include "platform/format/number_text.h"
#include "platform/runtime/integer_conversion.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::display {

int PlotColorNumber(float plot_color) { return runtime::RoundToInt16(plot_color); }

int ChannelColorNumber(const channels::ChannelConfiguration& config, int channel) {
  const float plot_color = config.Table[channel].PlotColor;
  try {
    return PlotColorNumber(plot_color);
  } catch (const runtime::RuntimeError& error) {
    if (error.Code() != runtime::ErrorCode::Overflow) throw;
    throw runtime::RuntimeError(runtime::ErrorCode::Overflow, config.ConstantsFileName, 0,
                                "channel " + std::to_string(channel) + ": plot colour " +
                                    format::NumberText(plot_color) + ": Overflow");
  }
}

}  // namespace veltrane::display
