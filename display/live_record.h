// SPDX-License-Identifier: MIT
// What the live view tells of a record shown, copied on the main loop as the record is shown, so
// that its texts can be made later on the server's thread, and only when a client asks for them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "channels/constants_file.h"
#include "channels/layout/channel_layout.h"
#include "channels/limits/channel_limits.h"
#include "records/data_record.h"
#include "records/scan_computations.h"
#include "settings/run_settings.h"

namespace veltrane::display {

// The displayed channels' names (code page 437), units and limits and the constants file's name.
// They change only with the constants, so the records shown meanwhile share one copy.
struct LiveChannels {
  std::array<std::string, channels::kDisplayedChannelCount> short_names;
  std::array<std::string, channels::kDisplayedChannelCount> long_names;
  std::array<channels::limits::ChannelLimit, channels::kDisplayedChannelCount> limits;
  std::string constants_file;
};

struct LiveRecord {
  records::DataRecord record;
  std::int64_t number = 0;  // the record shown (the settings already count on to the next one)
  bool past_end = false;    // read past the data file's last record: its values are zeros
  std::array<float, channels::kDisplayedChannelCount> values{};  // as the table shows them
  float joule_sum = 0.0F;
  float joules_in = 0.0F;
  float joules_out = 0.0F;
  std::string data_file;  // code page 437
  std::shared_ptr<const LiveChannels> channels;
  // Told by the live view, not the program: the rig's name (UTF-8), the records shown since the
  // program started, when this one was shown (Unix time) and how long after the one before (real
  // seconds; 0 for the first).
  std::string rig;
  std::uint64_t records_shown = 0;
  double shown_at = 0;
  double interval_seconds = 0;
};

// The record shown as the live view tells it. `kept` is the channels' copy an earlier record took
// (or null); it is shared while it still matches the program's channels, and replaced when not.
LiveRecord KeepLiveRecord(const records::DataRecord& record, const settings::RunSettings& settings,
                          const channels::ChannelConfiguration& channels,
                          const records::ScanState& scan, bool past_end,
                          std::shared_ptr<const LiveChannels>& kept);

}  // namespace veltrane::display
