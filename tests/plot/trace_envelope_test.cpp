// SPDX-License-Identifier: MIT
// A trace reduced to pixel columns keeps, for each column, what the line through all its points
// would show.
#include "plot/trace_envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltrane::plot {
namespace {

struct Column {
  int column;
  float first, low, high, last;
  bool operator==(const ColumnValues& c) const {
    return column == c.column && first == c.first && low == c.low && high == c.high &&
           last == c.last;
  }
};

TEST(TraceEnvelope, EachColumnKeepsItsFirstLowestHighestAndLastValue) {
  const std::vector<double> x = {0.0, 0.1, 0.2, 0.3, 2.5, 3.99, 4.0};
  const std::vector<float> values = {5.0F, 9.0F, -1.0F, 2.0F, 7.0F, 3.0F, 4.0F};
  const std::vector<ColumnValues> envelope = TraceEnvelope(x, values, {0.0, 4.0}, 4);
  ASSERT_EQ(envelope.size(), 3U);
  EXPECT_EQ((Column{0, 5.0F, -1.0F, 9.0F, 2.0F}), envelope[0]);
  EXPECT_EQ((Column{2, 7.0F, 7.0F, 7.0F, 7.0F}), envelope[1]);
  EXPECT_EQ((Column{3, 3.0F, 3.0F, 4.0F, 4.0F}), envelope[2]);  // the right end in the last one
}

TEST(TraceEnvelope, NonFiniteValuesAreLeftOutAndColumnsComeLeftToRight) {
  const std::vector<double> x = {3.5, 0.5, 0.6, 1.5, 2.5};
  const std::vector<float> values = {1.0F, NAN, 2.0F, INFINITY, -INFINITY};
  const std::vector<ColumnValues> envelope = TraceEnvelope(x, values, {0.0, 4.0}, 4);
  ASSERT_EQ(envelope.size(), 2U);
  EXPECT_EQ((Column{0, 2.0F, 2.0F, 2.0F, 2.0F}), envelope[0]);
  EXPECT_EQ((Column{3, 1.0F, 1.0F, 1.0F, 1.0F}), envelope[1]);
}

TEST(TraceEnvelope, AMillionPointsBecomeOneEntryPerColumn) {
  std::vector<double> x(1000000);
  std::vector<float> values(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i);
    values[i] = static_cast<float>(i % 1000);  // a saw tooth of 1000 points a tooth
  }
  const std::vector<ColumnValues> envelope =
      TraceEnvelope(x, values, {0.0, static_cast<double>(x.size() - 1)}, 500);
  ASSERT_EQ(envelope.size(), 500U);
  for (const ColumnValues& c : envelope) {
    EXPECT_EQ(c.low, 0.0F);
    EXPECT_EQ(c.high, 999.0F);
  }
}

}  // namespace
}  // namespace veltrane::plot
