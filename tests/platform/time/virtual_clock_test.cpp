// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/time/clock.h"

namespace veltrane::time {
namespace {

// Checks the date, time and timestamp texts of both clocks. The virtual clock starts at a fixed
// moment and is moved by hand, so its texts are compared whole; the real one follows the host, so
// its texts are checked for shape and agreement.
TEST(VirtualClock, TextsFollowTheVirtualTimeAcrossMidnight) {
  VirtualClock clock;
  EXPECT_EQ(clock.DateText(), "06-01-1992");
  EXPECT_EQ(clock.TimeText(), "08:00:00");
  clock.SetTimeOfDay(86399.5);
  EXPECT_EQ(clock.TimeText(), "23:59:59");
  clock.Advance(1.0);
  EXPECT_EQ(clock.DateText(), "06-02-1992");
  EXPECT_EQ(clock.TimeText(), "00:00:00");
  EXPECT_NEAR(clock.SecondsSinceMidnight(), 0.5, 1e-9);
  // From June 2, day 154 of a leap year, 214 days lead to day 368, which is January 2 after 366
  // days.
  clock.Advance(86400.0 * 214);  // through the end of the year
  EXPECT_EQ(clock.DateText(), "01-02-1993");
  EXPECT_EQ(clock.TimestampText(), "1993-01-02T00:00:00+00:00");
}

TEST(RealClock, ScalesTheTimeThatPasses) {
  const RealClock fast(1000.0);
  const double start = fast.Now();
  // At a scale of 1000 this spins for about a millisecond of host time.
  while (fast.Now() - start < 1.0) {
  }
  EXPECT_GE(fast.Now() - start, 1.0);
  EXPECT_EQ(fast.DateText().size(), 10U);
  EXPECT_EQ(fast.TimeText().size(), 8U);
  // The clock's moment with the host's offset: 2027-01-04T10:44:27+01:00.
  const std::string stamp = fast.TimestampText();
  ASSERT_EQ(stamp.size(), 25U) << stamp;
  EXPECT_EQ(stamp.substr(5, 2) + "-" + stamp.substr(8, 2) + "-" + stamp.substr(0, 4),
            fast.DateText());
  EXPECT_TRUE(stamp[19] == '+' || stamp[19] == '-') << stamp;
  EXPECT_EQ(stamp[22], ':') << stamp;
}

}  // namespace
}  // namespace veltrane::time
