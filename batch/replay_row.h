// SPDX-License-Identifier: MIT
// What a batch replay hands on for each record, and the outputs that take it: the CSV, the HDF5
// file, the statistics and the plot's points are all row sinks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "channels/channel_table.h"
#include "channels/layout/channel_layout.h"

namespace veltrane::batch {

// What one row shows of the state after a record.
struct ReplayRow {
  std::int64_t record = 0;
  std::string_view date;  // the record's date, time and comment fields as they are
  std::string_view time;
  std::string_view comment;
  std::int32_t elapsed_seconds = 0;
  float gas = 0.0F;
  // The record's counts: channels 0..63 take their values from these and their constants alone.
  const std::array<std::int16_t, channels::kConverterInputCount>* counts = nullptr;
  std::array<float, channels::kDisplayedChannelCount> values{};  // of every display channel
  float joules_in = 0.0F;
  float joules_out = 0.0F;
  float channel80 = 0.0F;
};

// Takes each record's row as the replay makes it. Start comes once, with the constants the replay
// loaded, before the first row (an output opens there); the row's views last until the next
// record. Finish comes once, after the last row of a replay that has succeeded: an output puts its
// file in place there, and takes it away again in Withdraw when a later output fails.
class ReplayRowSink {
 public:
  virtual ~ReplayRowSink() = default;
  virtual void Start(const channels::ChannelTable& table) = 0;
  virtual void Take(const ReplayRow& row) = 0;
  virtual void Finish() {}
  virtual void Withdraw() {}
};

}  // namespace veltrane::batch
