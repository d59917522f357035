// SPDX-License-Identifier: MIT
// Axis ticks fall on round numbers and whole units of time, labelled as a reader expects.
#include "plot/axis_ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_timestamp.h"

namespace veltrane::plot {
namespace {

// Checks which labels the axis code picks for value ranges and for spans of time, and how much
// room a value range leaves around its data. The tick tests pair a range and a wanted maximum
// number of ticks with the exact labels expected, which this helper extracts in tick order. Value
// ticks may exceed that maximum to avoid too few labels.
std::vector<std::string> Labels(const std::vector<Tick>& ticks) {
  std::vector<std::string> labels;
  for (const Tick& tick : ticks) labels.push_back(tick.label);
  return labels;
}

TEST(AxisTicks, ValueTicksTakeTheRoundestStepThatFits) {
  // For -0.5 to 10.5, a step of 2 gives six ticks, so a limit of 5 takes step 5 with three. From
  // 0.2 to 2.1 a step of 1 gives only 1 and 2, so step 0.5 is taken with four, over the limit of
  // 3.
  const struct {
    AxisRange range;
    int most;
    std::vector<std::string> labels;
  } cases[] = {
      {{-0.5, 10.5}, 5, {"0", "5", "10"}},
      {{-0.5, 10.5}, 6, {"0", "2", "4", "6", "8", "10"}},
      {{1.52, 1.66}, 5, {"1.55", "1.60", "1.65"}},
      {{2.58, 3.28}, 3, {"2.6", "2.8", "3.0", "3.2"}},  // not 3.0 alone
      {{-0.45, 0.27}, 5, {"-0.4", "-0.2", "0.0", "0.2"}},
      {{-3.0, -1.0}, 5, {"-3.0", "-2.5", "-2.0", "-1.5", "-1.0"}},
      {{0.0, 86400.0}, 8, {"0", "20000", "40000", "60000", "80000"}},
      {{0.0, 3.0e7}, 4, {"0", "1e+07", "2e+07", "3e+07"}},
      {{0.0, 1.6e7}, 4, {"0", "5.0e+06", "1.0e+07", "1.5e+07"}},
      {{0.0, 3.5e-4}, 4, {"0", "1e-04", "2e-04", "3e-04"}},
      // Never fewer than three labels: the step below, though it gives more than asked.
      {{1000.0005, 1000.0025},
       3,
       {"1000.0005", "1000.0010", "1000.0015", "1000.0020", "1000.0025"}},
      {{0.2, 2.1}, 3, {"0.5", "1.0", "1.5", "2.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.range.low) + " to " + std::to_string(c.range.high));
    const std::vector<Tick> ticks = ValueTicks(c.range, c.most);
    EXPECT_EQ(Labels(ticks), c.labels);
    for (const Tick& tick : ticks) {
      EXPECT_GE(tick.at, c.range.low);
      EXPECT_LE(tick.at, c.range.high);
    }
  }
}

TEST(AxisTicks, ValueRangeKeepsTheExtremesOffTheFrame) {
  const AxisRange spread = ValueRange(0.0, 10.0);
  EXPECT_DOUBLE_EQ(spread.low, -0.5);
  EXPECT_DOUBLE_EQ(spread.high, 10.5);
  // Equal extremes span nothing, so a margin taken as a share of the span would be zero; at 0 a
  // share of the value would be zero too.
  const AxisRange single = ValueRange(5.0, 5.0);
  EXPECT_LT(single.low, 5.0);
  EXPECT_GT(single.high, 5.0);
  const AxisRange zero = ValueRange(0.0, 0.0);
  EXPECT_LT(zero.low, 0.0);
  EXPECT_GT(zero.high, 0.0);
}

TEST(AxisTicks, MomentTicksFallOnWholeUnitsOfTime) {
  const double eight = static_cast<double>(*records::RecordMoment("06-01-1992", "08:00:00"));
  // Steps follow the calendar, so months of different length still start on their first day, and a
  // tick at midnight shows the date instead of the time. Unlike values, moments may get just two
  // labels: 1993 and 1994 for a limit of 2.
  const struct {
    double from;  // seconds after 08:00
    double to;
    int most;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 8.5 * 3600, 8, {"08:00", "10:00", "12:00", "14:00", "16:00"}},
      {0,
       8.5 * 3600,
       9,
       {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00"}},
      {-5, 25, 4, {"08:00:00", "08:00:10", "08:00:20"}},
      {10 * 3600, 22 * 3600, 3, {"18:00", "1992-06-02", "06:00"}},
      {0, 7 * 86400.0, 5, {"1992-06-02", "1992-06-04", "1992-06-06", "1992-06-08"}},
      {0,
       694 * 86400.0,
       8,
       {"1992-07", "1992-10", "1993-01", "1993-04", "1993-07", "1993-10", "1994-01", "1994-04"}},
      {0, 694 * 86400.0, 4, {"1992-07", "1993-01", "1993-07", "1994-01"}},
      {0, 694 * 86400.0, 2, {"1993", "1994"}},
      {0, 3650 * 86400.0, 5, {"1994", "1996", "1998", "2000", "2002"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_EQ(Labels(MomentTicks({eight + c.from, eight + c.to}, c.most)), c.labels);
  }
}

}  // namespace
}  // namespace veltrane::plot
