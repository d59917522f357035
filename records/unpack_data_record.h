// SPDX-License-Identifier: MIT
// Moves a data record's fields into the program state, as if the channels had just been scanned.
#pragma once

#include "channels/constants_file.h"
#include "records/data_record.h"
#include "settings/run_settings.h"

namespace veltrane::records {

// The comment (all 80 bytes, padding included) becomes CommentText, the run clock ElapsedSeconds,
// the gas reading GasValue, the channel-33 field slot 0 of channel 33 (which the next computation
// shifts to slot 1 before it writes a new slot 0), and count n the CurrentReading of channel n. The
// date and time are not used.
void UnpackDataRecord(const DataRecord& record, settings::RunSettings& settings,
                      channels::ChannelConfiguration& config);

// The same but the counts, which stay in the record: for a replay that makes the values from the
// counts themselves (see RecordCounts) and has no use for the converter channels' CurrentReading.
void UnpackDataRecordButCounts(const DataRecord& record, settings::RunSettings& settings,
                               channels::ChannelConfiguration& config);

}  // namespace veltrane::records
