// SPDX-License-Identifier: MIT
// The session's alarms: newest first, cleared when the channel comes back, acknowledged one by
// one; a channel that comes back into alarm is a new alarm, waiting again.
#include "core/alarm_history.h"

#include <gtest/gtest.h>

namespace veltrane::core {
namespace {

TEST(AlarmHistory, AnAcknowledgedAlarmWaitsNoMoreUntilItsChannelComesBack) {
  AlarmHistory history;
  history.Entered(13, "ch13 TCELL = 1.7", "08:01:00");
  history.Entered(64, "ch64 PIN = 3", "08:02:00");
  ASSERT_EQ(history.NewestFirst().size(), 2U);
  EXPECT_EQ(history.NewestFirst()[0].channel, 64);
  EXPECT_EQ(history.Unacknowledged().size(), 2U);

  EXPECT_TRUE(history.Acknowledge(1));  // channel 13
  EXPECT_FALSE(history.Acknowledge(2));
  ASSERT_EQ(history.Unacknowledged().size(), 1U);
  EXPECT_EQ(history.Unacknowledged()[0].channel, 64);

  history.Cleared(64, "08:03:00");
  EXPECT_TRUE(history.Unacknowledged().empty()) << "a cleared alarm waits no more";
  EXPECT_EQ(history.NewestFirst()[0].cleared, "08:03:00");

  history.Cleared(13, "08:04:00");
  history.Entered(13, "ch13 TCELL = 1.8", "08:05:00");
  ASSERT_EQ(history.Unacknowledged().size(), 1U);
  EXPECT_EQ(history.Unacknowledged()[0].began, "08:05:00") << "back in alarm: a new one";
  EXPECT_EQ(history.NewestFirst()[2].cleared, "08:04:00") << "the first stays as it ended";
}

}  // namespace
}  // namespace veltrane::core
