// SPDX-License-Identifier: MIT
#include "platform/time/periodic_tick.h"

#include <gtest/gtest.h>

namespace veltrane::time {
namespace {

// Moves a virtual clock by hand to check when a periodic tick leaves a mark. Arm sets the period
// and Enable starts the grid; Poll then reports a new mark, and TakeMark hands it over once. The
// clock is declared first because the tick is built from it.
class TickTest : public ::testing::Test {
 protected:
  VirtualClock clock_;
  PeriodicTick tick_{clock_};
};

TEST_F(TickTest, ArmedButNotEnabledNeverMarks) {
  tick_.Arm(10);
  clock_.Advance(100);
  EXPECT_FALSE(tick_.Poll());
  // A negative time means that no tick is due.
  EXPECT_LT(tick_.NextDue(), 0);
}

TEST_F(TickTest, MarksOncePerPeriodOnTheGridFromEnable) {
  tick_.Arm(10);
  clock_.Advance(3);
  tick_.Enable();
  clock_.Advance(9.9);
  EXPECT_FALSE(tick_.Poll());
  clock_.Advance(0.1);
  EXPECT_TRUE(tick_.Poll());
  EXPECT_TRUE(tick_.TakeMark());
  EXPECT_FALSE(tick_.TakeMark());
  // Enabled at 3 with a period of 10, the grid runs 13, 23.
  EXPECT_DOUBLE_EQ(tick_.NextDue(), 23.0);
}

TEST_F(TickTest, TicksMissedWhileWaitingLeaveOneMark) {
  tick_.Arm(10);
  tick_.Enable();
  clock_.Advance(55);  // five ticks fall due while a dialog waits
  EXPECT_TRUE(tick_.Poll());
  EXPECT_TRUE(tick_.TakeMark());
  EXPECT_FALSE(tick_.Poll());
  // The next due time stays on the grid: 60, not 55 + 10.
  EXPECT_DOUBLE_EQ(tick_.NextDue(), 60.0);
}

TEST_F(TickTest, DisableWithdrawsAPendingMark) {
  tick_.Arm(10);
  tick_.Enable();
  clock_.Advance(10);
  EXPECT_TRUE(tick_.Poll());
  tick_.Disable();
  EXPECT_FALSE(tick_.TakeMark());
  clock_.Advance(50);
  EXPECT_FALSE(tick_.Poll());
}

TEST_F(TickTest, RefusesPeriodsOutsideOneSecondToOneDay) {
  EXPECT_THROW(tick_.Arm(0), std::invalid_argument);
  EXPECT_THROW(tick_.Arm(86401), std::invalid_argument);
  EXPECT_NO_THROW(tick_.Arm(86400));
}

}  // namespace
}  // namespace veltrane::time
