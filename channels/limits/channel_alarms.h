// SPDX-License-Identifier: MIT
// Alarms: a displayed channel whose value lies outside its limits. The state is kept so that the
// operator is told once when a channel goes into alarm, not at every record it stays there.
#pragma once

#include <bitset>
#include <span>
#include <vector>

#include "channels/layout/channel_layout.h"
#include "channels/limits/channel_limits.h"

namespace veltrane::channels::limits {

// Whether the value lies outside the channel's limits: below the low one or above the high one.
// A value that is not a number is outside any limit the channel has; a channel without limits is
// never in alarm.
bool OutsideLimits(const ChannelLimit& limit, float value);

class ChannelAlarms {
 public:
  // Looks at the latest values of the displayed channels and returns those that have gone into
  // alarm since the last look, in channel order.
  std::vector<int> Update(const ChannelLimits& limits,
                          std::span<const float, kDisplayedChannelCount> values);
  bool InAlarm(int channel) const { return in_alarm_.test(static_cast<std::size_t>(channel)); }

 private:
  std::bitset<kDisplayedChannelCount> in_alarm_;
};

}  // namespace veltrane::channels::limits
