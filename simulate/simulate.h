// SPDX-License-Identifier: MIT
// Data files made by the rig model: a recorded day on the rig, one record per display interval,
// its counts made so that the program's conversion gives back the rig's volts.
#pragma once

#include <cstdint>
#include <string>

#include "channels/channel_table.h"
#include "records/data_record.h"

namespace veltrane::simulate {

struct SimulateOptions {
  std::string data_file;  // host path of the file to write
  std::int64_t records = 0;
  std::uint64_t seed = 1;
  std::string constants_file;          // empty: every input at scale factor 10, offset 0
  std::int16_t display_interval = 60;  // seconds between records, a positive multiple of 10
};

// Writes the records one block at a time through a temporary file renamed over `data_file` when
// all are written. Raises RuntimeError carrying the file name: a constants file that cannot be
// read, a write that fails, or a run so long that its clock would not fit 32 bits (Refused).
void SimulateDataFile(const SimulateOptions& options);

// The count whose engineering value (count / 32768 x ScaleFactor - OffsetVolts) comes nearest to
// `value`, held to the 16-bit range; 0 when the scale factor is 0 and no count makes a difference.
std::int16_t CountForValue(double value, const channels::ChannelRecord& row);

// The engineering value the program derives from a count, as a single.
float ValueOfCount(std::int16_t count, const channels::ChannelRecord& row);

}  // namespace veltrane::simulate
