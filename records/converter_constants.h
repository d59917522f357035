// SPDX-License-Identifier: MIT
// The converter channels' scale factors and offsets side by side, so that a record's counts become
// values a vector at a time instead of a channel row at a time.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "channels/channel_table.h"
#include "channels/layout/channel_layout.h"

namespace veltrane::records {

using ConverterCounts = std::array<std::int16_t, channels::kConverterInputCount>;

struct ConverterConstants {
  // ScaleFactor over the full-scale count, widened: a power of two divides exactly, so a count
  // times this rounds as the count divided and then multiplied does.
  alignas(64) std::array<double, channels::kConverterInputCount> scale{};
  alignas(64) std::array<double, channels::kConverterInputCount> offset{};  // OffsetVolts, widened
};

ConverterConstants PackConverterConstants(const channels::ChannelTable& table);

// Channel n's value EngineeringValue gives for count n, bit for bit, into values[n].
void ConvertCounts(const ConverterCounts& counts, const ConverterConstants& constants,
                   std::span<float, channels::kConverterInputCount> values);

}  // namespace veltrane::records
