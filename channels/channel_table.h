// SPDX-License-Identifier: MIT
// The rig's channel configuration: 128 rows of names and eight single-precision slots.
#pragma once

#include <array>
#include <cassert>
#include <string>

#include "channels/layout/channel_layout.h"

namespace veltrane::channels {

inline constexpr int kSlotCount = 8;
// The longest names the channel windows can edit; a constants file may hold longer ones.
inline constexpr int kShortNameLength = 7;
inline constexpr int kLongNameLength = 41;

// Slot numbers of a row's eight numbers, in file order.
enum SlotNumber : int {
  kOffsetVoltsSlot = 0,
  kScaleFactorSlot = 1,
  kPlotCenterSlot = 2,
  kPlotFullScaleSlot = 3,
  kPlotColorSlot = 4,
  kCurrentReadingSlot = 5,
  kSpare6Slot = 6,
  kSpare7Slot = 7,
};

struct ChannelRecord {
  std::string ShortSymbolName;
  std::string LongSymbolName;
  float OffsetVolts = 0.0F;
  float ScaleFactor = 0.0F;
  float PlotCenter = 0.0F;
  float PlotFullScale = 0.0F;
  float PlotColor = 0.0F;
  float CurrentReading = 0.0F;
  float Spare6 = 0.0F;
  float Spare7 = 0.0F;

  // The same numbers by slot number 0..7.
  float& Slot(int slot);
  float Slot(int slot) const;

  bool operator==(const ChannelRecord&) const = default;
};

class ChannelTable {
 public:
  ChannelRecord& operator[](int channel) {
    assert(channel >= 0 && channel < kChannelCount);
    return rows_[static_cast<std::size_t>(channel)];
  }
  const ChannelRecord& operator[](int channel) const {
    assert(channel >= 0 && channel < kChannelCount);
    return rows_[static_cast<std::size_t>(channel)];
  }
  bool operator==(const ChannelTable&) const = default;

 private:
  std::array<ChannelRecord, kChannelCount> rows_{};
};

}  // namespace veltrane::channels
