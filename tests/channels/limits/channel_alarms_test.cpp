// SPDX-License-Identifier: MIT
#include "channels/limits/channel_alarms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace veltrane::channels::limits {
namespace {

// Checks the limit test on single values and then the alarm state that builds up over successive
// updates. NaN is among the values because it is neither below nor above any number and so needs a
// rule of its own.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(ChannelAlarms, AValueIsOutsideBelowTheLowOrAboveTheHighLimit) {
  const ChannelLimit both{"K", 1.5, 2.5};
  const ChannelLimit high_only{"W", std::nullopt, 5.0};
  const ChannelLimit none{"J", std::nullopt, std::nullopt};
  // Limits are inclusive, so 1.5 and 2.5 are inside. NaN is outside as soon as a limit is set,
  // though a plain comparison would not catch it, and inside when both sides are open.
  const struct {
    ChannelLimit limit;
    float value;
    bool outside;
  } cases[] = {
      {both, 2.0F, false},     {both, 1.5F, false},        {both, 2.5F, false},
      {both, 1.49F, true},     {both, 2.51F, true},        {both, kNan, true},
      {both, -INFINITY, true}, {high_only, -1e30F, false}, {high_only, 5.01F, true},
      {none, kNan, false},     {none, 1e30F, false},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(OutsideLimits(each.limit, each.value), each.outside)
        << each.value << " in [" << each.limit.low.value_or(-1) << ", "
        << each.limit.high.value_or(-1) << "]";
  }
}

// Update returns the channels that were inside at the previous call and are outside now, here in
// channel order. The alarms object carries that state from call to call, so the steps depend on
// their order.
TEST(ChannelAlarms, AChannelIsToldOnceWhenItGoesIntoAlarmAndAgainAfterItCameBack) {
  ChannelLimits limits;
  limits[13] = {"K", 1.4, 1.7};
  limits[64] = {"W", 0.0, 5.0};
  std::array<float, kDisplayedChannelCount> values{};
  values[13] = 1.5F;
  values[64] = 3.0F;
  ChannelAlarms alarms;
  EXPECT_TRUE(alarms.Update(limits, values).empty());

  values[13] = 1.8F;
  values[64] = -1.0F;
  EXPECT_EQ(alarms.Update(limits, values), (std::vector<int>{13, 64}));
  EXPECT_TRUE(alarms.InAlarm(13) && alarms.InAlarm(64));
  EXPECT_TRUE(alarms.Update(limits, values).empty());  // still there: not told again

  values[13] = 1.6F;
  EXPECT_TRUE(alarms.Update(limits, values).empty());
  EXPECT_FALSE(alarms.InAlarm(13));
  values[13] = 1.0F;
  EXPECT_EQ(alarms.Update(limits, values), std::vector<int>{13});
}

}  // namespace
}  // namespace veltrane::channels::limits
