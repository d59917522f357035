// SPDX-License-Identifier: MIT
// The last 221 values of each display channel 0..71; slot 0 is the current value, slot k the value
// of k scans earlier. Re-created all zero by every constants load.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <span>

#include "channels/layout/channel_layout.h"

namespace veltrane::channels {

inline constexpr int kHistorySlots = 221;

// The slots sit in a ring of rows, one row holding every channel's value of one scan. A shift turns
// the ring by one row and copies the 72 values of the new slot 1 into the new slot 0, instead of
// moving every slot. The ring is 256 rows long (a mask instead of a division); its 35 rows past
// slot 220 hold values no slot reads any more.
class ValueHistory {
 public:
  float& At(int channel, int slot) {
    assert(channel >= 0 && channel < kDisplayedChannelCount && slot >= 0 && slot < kHistorySlots);
    return values_[Index(channel, slot)];
  }
  float At(int channel, int slot) const {
    assert(channel >= 0 && channel < kDisplayedChannelCount && slot >= 0 && slot < kHistorySlots);
    return values_[Index(channel, slot)];
  }

  // Every channel's value at `slot`, in channel order.
  std::span<const float, kDisplayedChannelCount> Slot(int slot) const {
    assert(slot >= 0 && slot < kHistorySlots);
    return std::span<const float, kDisplayedChannelCount>(values_.data() + Index(0, slot),
                                                          kDisplayedChannelCount);
  }
  std::span<float, kDisplayedChannelCount> Slot(int slot) {
    assert(slot >= 0 && slot < kHistorySlots);
    return std::span<float, kDisplayedChannelCount>(values_.data() + Index(0, slot),
                                                    kDisplayedChannelCount);
  }

  // Every slot k takes the value of slot k - 1; slot 0 keeps its value (so slots 0 and 1 then hold
  // the same value) and the value of slot 220 is lost.
  void Shift() { ShiftKeeping(0); }
  // The same for a caller that writes slot 0 of channels 0..first_kept-1 at once: slot 0 keeps
  // only the values of the channels from `first_kept` on, the others hold what no slot reads until
  // they are written.
  void ShiftKeeping(int first_kept) {
    assert(first_kept >= 0 && first_kept <= kDisplayedChannelCount);
    start_ = (start_ - 1) & kRingMask;
    const auto first = static_cast<std::size_t>(first_kept);
    const float* slot_1 = values_.data() + ((start_ + 1) & kRingMask) * kRowLength;
    std::memcpy(values_.data() + start_ * kRowLength + first, slot_1 + first,
                (kRowLength - first) * sizeof(float));
  }

  void Clear() {
    values_.fill(0.0F);
    start_ = 0;
  }

  // Compares what the slots read, not where the ring happens to start.
  bool operator==(const ValueHistory& other) const {
    for (int channel = 0; channel < kDisplayedChannelCount; ++channel) {
      for (int slot = 0; slot < kHistorySlots; ++slot) {
        if (At(channel, slot) != other.At(channel, slot)) return false;
      }
    }
    return true;
  }

 private:
  static constexpr std::size_t kRowLength = kDisplayedChannelCount;
  static constexpr std::size_t kRingLength = 256;
  static constexpr std::size_t kRingMask = kRingLength - 1;
  static_assert(kRingLength >= kHistorySlots && (kRingLength & kRingMask) == 0);

  std::size_t Index(int channel, int slot) const {
    return ((start_ + static_cast<std::size_t>(slot)) & kRingMask) * kRowLength +
           static_cast<std::size_t>(channel);
  }

  std::array<float, kRowLength * kRingLength> values_{};
  std::size_t start_ = 0;  // the ring row of slot 0
};

}  // namespace veltrane::channels
