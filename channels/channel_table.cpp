// SPDX-License-Identifier: MIT
#include "channels/channel_table.h"

namespace veltrane::channels {

namespace {

// Slot order is the file order of the eight numbers.
constexpr std::array<float ChannelRecord::*, kSlotCount> kSlots = {
    &ChannelRecord::OffsetVolts,   &ChannelRecord::ScaleFactor, &ChannelRecord::PlotCenter,
    &ChannelRecord::PlotFullScale, &ChannelRecord::PlotColor,   &ChannelRecord::CurrentReading,
    &ChannelRecord::Spare6,        &ChannelRecord::Spare7,
};

}  // namespace

float& ChannelRecord::Slot(int slot) {
  assert(slot >= 0 && slot < kSlotCount);
  return this->*kSlots[static_cast<std::size_t>(slot)];
}

float ChannelRecord::Slot(int slot) const {
  assert(slot >= 0 && slot < kSlotCount);
  return this->*kSlots[static_cast<std::size_t>(slot)];
}

}  // namespace veltrane::channels
