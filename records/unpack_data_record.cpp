// SPDX-License-Identifier: MIT
// The data record's fields into the settings, the channel table and the history.
#include "records/unpack_data_record.h"

namespace veltrane::records {

// Both unpackings share this body for the fields outside the counts: the full one runs it first
// and then adds the converter readings, so a field handled here reaches both.
void UnpackDataRecordButCounts(const DataRecord& record, settings::RunSettings& settings,
                               channels::ChannelConfiguration& config) {
  settings.CommentText = record.comment;
  settings.ElapsedSeconds = record.ElapsedSeconds;
  settings.GasValue = record.GasValue;
  config.history.At(channels::kCellCurrentChannel, 0) = record.channel33_value;
}

void UnpackDataRecord(const DataRecord& record, settings::RunSettings& settings,
                      channels::ChannelConfiguration& config) {
  UnpackDataRecordButCounts(record, settings, config);
  // Counts go in unscaled; a 16-bit count is exact in a float.
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    config.table[channel].CurrentReading =
        static_cast<float>(record.counts[static_cast<std::size_t>(channel)]);
  }
}

}  // namespace veltrane::records
