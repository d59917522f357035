// SPDX-License-Identifier: MIT
#include "channels/channel_table.h"

#include <gtest/gtest.h>

namespace veltrane::channels {
namespace {

// Fills a record slot by slot with 1 to 8 and reads the values back by field name, then sets one
// field by name and reads it by slot, so both ways must reach the same storage.
TEST(ChannelRecord, SlotsAndNamesAddressTheSameNumbers) {
  ChannelRecord row;
  for (int slot = 0; slot < kSlotCount; ++slot) row.Slot(slot) = static_cast<float>(slot + 1);
  EXPECT_EQ(row.OffsetVolts, 1.0F);
  EXPECT_EQ(row.ScaleFactor, 2.0F);
  EXPECT_EQ(row.PlotCenter, 3.0F);
  EXPECT_EQ(row.PlotFullScale, 4.0F);
  EXPECT_EQ(row.PlotColor, 5.0F);
  EXPECT_EQ(row.CurrentReading, 6.0F);
  EXPECT_EQ(row.Spare6, 7.0F);
  EXPECT_EQ(row.Spare7, 8.0F);
  row.CurrentReading = -3.0F;
  EXPECT_EQ(row.Slot(kCurrentReadingSlot), -3.0F);
}

}  // namespace
}  // namespace veltrane::channels
