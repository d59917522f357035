// SPDX-License-Identifier: MIT
#include "channels/limits/channel_alarms.h"

#include <cmath>

namespace veltrane::channels::limits {

// Tests values against optional limits, a value equal to a limit counting as inside, and reports a
// channel when its result turns from inside to outside between two calls of Update.
bool OutsideLimits(const ChannelLimit& limit, float value) {
  if (!limit.HasLimit()) return false;
  // NaN compares false with both limits, so without this test it would count as inside.
  if (std::isnan(value)) return true;
  return (limit.low && value < *limit.low) || (limit.high && value > *limit.high);
}

std::vector<int> ChannelAlarms::Update(const ChannelLimits& limits,
                                       std::span<const float, kDisplayedChannelCount> values) {
  std::vector<int> entered;
  for (int channel = 0; channel < kDisplayedChannelCount; ++channel) {
    const bool outside = OutsideLimits(limits[channel], values[static_cast<std::size_t>(channel)]);
    if (outside && !InAlarm(channel)) entered.push_back(channel);
    // The bit is set after the InAlarm test, which needs the state of the previous call.
    in_alarm_.set(static_cast<std::size_t>(channel), outside);
  }
  return entered;
}

}  // namespace veltrane::channels::limits
