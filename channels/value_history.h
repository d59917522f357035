// The last 221 values of each display channel 0..71; slot 0 is the current value, slot k the value
// of k scans earlier. Re-created all zero by every constants load.
#pragma once

#include <array>
#include <cassert>

namespace veltrane::channels {

inline constexpr int kHistoryChannels = 72;
inline constexpr int kHistorySlots = 221;

class ValueHistory {
 public:
  float& At(int channel, int slot) {
    assert(channel >= 0 && channel < kHistoryChannels && slot >= 0 && slot < kHistorySlots);
    return values_[Index(channel, slot)];
  }
  float At(int channel, int slot) const {
    assert(channel >= 0 && channel < kHistoryChannels && slot >= 0 && slot < kHistorySlots);
    return values_[Index(channel, slot)];
  }
  void Clear() { values_.fill(0.0F); }
  bool operator==(const ValueHistory&) const = default;

 private:
  static std::size_t Index(int channel, int slot) {
    return static_cast<std::size_t>(channel * kHistorySlots + slot);
  }
  std::array<float, kHistoryChannels * kHistorySlots> values_{};
};

}  // namespace veltrane::channels
