// SPDX-License-Identifier: MIT
#include "display/live_record.h"

namespace veltrane::display {

namespace {

// Copies what the live view needs out of the program's state, so that a record can be read later
// without touching the live tables. Names, limits and the constants file's name are compared with
// the last shared copy, and copied again when one differs. The readings are copied for each
// record.
bool SameChannels(const LiveChannels& kept, const channels::ChannelConfiguration& channels) {
  if (kept.constants_file != channels.ConstantsFileName) return false;
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    const auto at = static_cast<std::size_t>(channel);
    const channels::ChannelRecord& row = channels.table[channel];
    // The rows are compared even under an equal file name, because names or limits may differ
    // while the file name stays the same.
    if (kept.short_names[at] != row.ShortSymbolName || kept.long_names[at] != row.LongSymbolName ||
        kept.limits[at] != channels.limits[channel]) {
      return false;
    }
  }
  return true;
}

std::shared_ptr<const LiveChannels> CopyChannels(const channels::ChannelConfiguration& channels) {
  auto copy = std::make_shared<LiveChannels>();
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    const auto at = static_cast<std::size_t>(channel);
    copy->short_names[at] = channels.table[channel].ShortSymbolName;
    copy->long_names[at] = channels.table[channel].LongSymbolName;
    copy->limits[at] = channels.limits[channel];
  }
  copy->constants_file = channels.ConstantsFileName;
  return copy;
}

}  // namespace

LiveRecord KeepLiveRecord(const records::DataRecord& record, const settings::RunSettings& settings,
                          const channels::ChannelConfiguration& channels,
                          const records::ScanState& scan, bool past_end,
                          std::shared_ptr<const LiveChannels>& kept) {
  // A change makes a new object and never edits the shared one, so records made earlier keep the
  // names and limits they were shown with.
  if (!kept || !SameChannels(*kept, channels)) kept = CopyChannels(channels);
  LiveRecord live{.record = record,
                  .number = settings.RecordNumber - 1,
                  .past_end = past_end,
                  .joule_sum = channels.history.At(channels::kJouleSumChannel, 0),
                  .joules_in = scan.JoulesIn,
                  .joules_out = scan.JoulesOut,
                  .data_file = settings.DataFileName,
                  .channels = kept,
                  .rig = {}};
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    live.values[static_cast<std::size_t>(channel)] = channels.history.At(channel, 0);
  }
  return live;
}

}  // namespace veltrane::display
