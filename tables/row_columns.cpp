// SPDX-License-Identifier: MIT
#include "tables/row_columns.h"

#include "batch/command_input.h"

namespace veltrane::tables {

// Turns a column choice into units and channel numbers: without `units` no limits file is looked
// for, and both functions start from the same constants file.
std::optional<channels::limits::ChannelLimits> UnitsAskedFor(const RowColumns& columns) {
  if (!columns.units) return std::nullopt;
  return batch::UnitsBeside(columns.constants_file);
}

std::vector<int> ChannelsOf(const RowColumns& columns, const channels::ChannelTable& table) {
  return batch::ChosenChannels(columns.channels, table, batch::InputName(columns.constants_file));
}

}  // namespace veltrane::tables
