// SPDX-License-Identifier: MIT
// The columns the replay's row outputs (the CSV, the HDF5 file) are asked to show.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/channel_choice.h"
#include "channels/channel_table.h"
#include "channels/limits/channel_limits.h"
#include "tables/run_log_reader.h"

namespace veltrane::tables {

struct RowColumns {
  std::string constants_file;  // the replay's: the channels' names and the units beside it
  std::vector<batch::ChannelChoice> channels;  // the channel columns in order; all if none
  bool units = false;                          // the units of the .LIM file beside the constants
  bool comments = false;                       // the operator's comments
  int jobs = 1;                                // threads at work on the output
  // The run log's latest event of each record, in a last column of the CSV; none: no column.
  std::shared_ptr<const RecordEvents> events;
};

// The units beside the constants, when they are asked for.
std::optional<channels::limits::ChannelLimits> UnitsAskedFor(const RowColumns& columns);

// The display channels of the columns, in their order.
std::vector<int> ChannelsOf(const RowColumns& columns, const channels::ChannelTable& table);

}  // namespace veltrane::tables
