// SPDX-License-Identifier: MIT
#include "platform/time/periodic_tick.h"

#include <gtest/gtest.h>

namespace veltrane::time {
namespace {

class TickTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  PeriodicTick tick{clock};
};

TEST_F(TickTest, ArmedButNotEnabledNeverMarks) {
  tick.Arm(10);
  clock.Advance(100);
  EXPECT_FALSE(tick.Poll());
  EXPECT_LT(tick.NextDue(), 0);
}

TEST_F(TickTest, MarksOncePerPeriodOnTheGridFromEnable) {
  tick.Arm(10);
  clock.Advance(3);
  tick.Enable();
  clock.Advance(9.9);
  EXPECT_FALSE(tick.Poll());
  clock.Advance(0.1);
  EXPECT_TRUE(tick.Poll());
  EXPECT_TRUE(tick.TakeMark());
  EXPECT_FALSE(tick.TakeMark());
  EXPECT_DOUBLE_EQ(tick.NextDue(), 23.0);
}

TEST_F(TickTest, TicksMissedWhileWaitingLeaveOneMark) {
  tick.Arm(10);
  tick.Enable();
  clock.Advance(55);  // five ticks fall due while a dialog waits
  EXPECT_TRUE(tick.Poll());
  EXPECT_TRUE(tick.TakeMark());
  EXPECT_FALSE(tick.Poll());
  EXPECT_DOUBLE_EQ(tick.NextDue(), 60.0);
}

TEST_F(TickTest, DisableWithdrawsAPendingMark) {
  tick.Arm(10);
  tick.Enable();
  clock.Advance(10);
  EXPECT_TRUE(tick.Poll());
  tick.Disable();
  EXPECT_FALSE(tick.TakeMark());
  clock.Advance(50);
  EXPECT_FALSE(tick.Poll());
}

TEST_F(TickTest, RefusesPeriodsOutsideOneSecondToOneDay) {
  EXPECT_THROW(tick.Arm(0), std::invalid_argument);
  EXPECT_THROW(tick.Arm(86401), std::invalid_argument);
  EXPECT_NO_THROW(tick.Arm(86400));
}

}  // namespace
}  // namespace veltrane::time
