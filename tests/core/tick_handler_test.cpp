// SPDX-License-Identifier: MIT
#include "core/tick_handler.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/runtime/runtime_error.h"

namespace veltrane::core {
namespace {

// The run clock values at which a task with this period became due over `ticks` ticks from 0.
std::vector<int> DueTimes(std::int16_t period, int ticks) {
  // The clock starts at 0 and the display task is on, so 18 ticks cover the times 10 to 180.
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.DisplayInterval = period;
  std::vector<int> due;
  for (int i = 0; i < ticks; ++i) {
    // The tick moves the clock on before it looks at the periods, so the time noted below is the
    // one the flag belongs to.
    TickHandler(settings);
    if (settings.DisplayDue == 1) due.push_back(settings.ElapsedSeconds);
    settings.DisplayDue = 0;  // the replay step consumes it
  }
  return due;
}

TEST(TickHandler, PeriodsBecomeDueOnTheTenSecondGrid) {
  struct Case {
    std::int16_t period;
    std::vector<int> due;
  };
  // The clock moves in steps of ten, so a period comes due where a multiple of it meets that grid:
  // 15 first at 30, 7 first at 70. The sign of a period does not matter, and 0 is never due.
  const Case cases[] = {
      {60, {60, 120, 180}},
      {15, {30, 60, 90, 120, 150, 180}},
      {7, {70, 140}},
      {-60, {60, 120, 180}},
      {0, {}},
      {10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    EXPECT_EQ(DueTimes(c.period, 18), c.due);
  }
}

TEST(TickHandler, AStoppedLoopOnlyCounts) {
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.StopRequested = 1;
  // Six ticks reach 60, a due time with the start values, so the flags at 0 below are the work of
  // the stop request.
  for (int i = 0; i < 6; ++i) TickHandler(settings);
  EXPECT_EQ(settings.ElapsedSeconds, 60);
  EXPECT_EQ(settings.DisplayDue, 0);
  EXPECT_EQ(settings.PlotDue, 0);
}

TEST(TickHandler, ASwitchedOffTaskWithdrawsItsFlagAtItsNextDueTime) {
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.ElapsedSeconds = 50;
  TickHandler(settings);
  EXPECT_EQ(settings.DisplayDue, 1);
  // The flag is still 1 from the tick to 60. Switching the task off does not clear it; the tick to
  // 120, the next due time, does.
  settings.DisplayOn = 0;
  settings.ElapsedSeconds = 110;
  TickHandler(settings);
  EXPECT_EQ(settings.DisplayDue, 0);
}

TEST(TickHandler, TheLongPrinterPeriodIsTenPeriodsWithoutOverflow) {
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.LptOn = 1;
  settings.LptInterval = 20000;  // ten periods do not fit in 16 bits
  // The tick reaches 200000, which is ten times 20000, so both printer flags are due at once.
  settings.ElapsedSeconds = 199990;
  TickHandler(settings);
  EXPECT_EQ(settings.LptDue, 1);
  EXPECT_EQ(settings.LptLongDue, 1);

  // Both flags are cleared before each further tick, so a 1 seen afterwards was set by that tick.
  settings.LptDue = settings.LptLongDue = 0;
  settings.LptInterval = 360;
  settings.ElapsedSeconds = 3590;  // 3600: hourly with the start period
  TickHandler(settings);
  EXPECT_EQ(settings.LptDue, 1);
  EXPECT_EQ(settings.LptLongDue, 1);
  settings.LptDue = settings.LptLongDue = 0;
  // 7200 is twice ten periods of 360: the long period repeats.
  settings.ElapsedSeconds = 7190;
  TickHandler(settings);
  EXPECT_EQ(settings.LptDue, 1);
  EXPECT_EQ(settings.LptLongDue, 1);
  settings.LptDue = settings.LptLongDue = 0;
  // 360 is one period but not ten, so the long flag stays 0.
  settings.ElapsedSeconds = 350;
  TickHandler(settings);
  EXPECT_EQ(settings.LptDue, 1);
  EXPECT_EQ(settings.LptLongDue, 0);
}

TEST(TickHandler, ARunClockOffTheGridNeverComesDue) {
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.ElapsedSeconds = 3;  // a replayed record put the clock off the grid
  // The clock reads 13, 23, 33 and so on, and no number ending in 3 is a multiple of the display
  // period.
  for (int i = 0; i < 100; ++i) TickHandler(settings);
  EXPECT_EQ(settings.DisplayDue, 0);
  EXPECT_EQ(settings.ElapsedSeconds, 1003);
}

TEST(TickHandler, ThePeriodMinusOneIsDueAtEveryTickUpToTheTopOfTheClock) {
  settings::RunSettings settings;
  settings::SetStartValues(settings);
  settings.DisplayInterval = -1;
  // The highest clock from which a tick of ten still fits: it lands exactly on INT32_MAX.
  settings.ElapsedSeconds = INT32_MAX - 10;
  TickHandler(settings);
  EXPECT_EQ(settings.ElapsedSeconds, INT32_MAX);
  EXPECT_EQ(settings.DisplayDue, 1);
}

// The runtime's counter overflows instead of wrapping: nothing changes, the caller reports it.
TEST(TickHandler, TheRunClockOverflowsAtItsTopAndKeepsItsValue) {
  // INT32_MAX - 9 is the lowest clock that overflows, by one; INT32_MAX is the highest.
  for (const std::int32_t clock : {INT32_MAX - 9, INT32_MAX}) {
    SCOPED_TRACE(clock);
    settings::RunSettings settings;
    settings::SetStartValues(settings);
    settings.ElapsedSeconds = clock;
    try {
      TickHandler(settings);
      // Reached when the tick returns normally. It does not end the test, so the clock and the
      // flag are still checked.
      ADD_FAILURE() << "no overflow";
    } catch (const runtime::RuntimeError& error) {
      EXPECT_EQ(error.Code(), runtime::ErrorCode::Overflow);
    }
    EXPECT_EQ(settings.ElapsedSeconds, clock);
    EXPECT_EQ(settings.DisplayDue, 0);
  }
}

}  // namespace
}  // namespace veltrane::core
