// SPDX-License-Identifier: MIT
#include "app/data_tool/replay_command.h"

#include <optional>

#include "app/data_tool/commands.h"
#include "tables/hdf5/replay_hdf5.h"
#include "tables/replay_csv.h"

namespace veltrane::app {

// Turns the command line's choices into a list of row outputs and passes it to the batch replay.
// Both outputs get the same column choice, so their channels agree, and with neither file named
// the list is empty.
batch::ReplaySummary ReplayDataFile(const ReplayOptions& options,
                                    batch::CommandOutput& standard_out) {
  const tables::RowColumns columns{
      options.constants_file, options.channels,
      options.units,          options.comments,
      options.jobs,           options.events ? RecordEventsBeside(options.data_file) : nullptr};
  std::optional<tables::ReplayHdf5Output> hdf5;
  std::optional<tables::ReplayCsvOutput> csv;
  // Holds plain pointers into the two optionals above, which own the outputs and must stay in
  // place until the replay returns.
  std::vector<batch::ReplayRowSink*> sinks;
  if (!options.hdf5_file.empty()) {
    sinks.push_back(
        &hdf5.emplace(tables::ReplayHdf5Choice{options.hdf5_file, options.data_file, columns}));
  }
  if (!options.csv_file.empty()) {
    sinks.push_back(
        &csv.emplace(tables::ReplayCsvChoice{options.csv_file, columns, options.names}));
  }
  return batch::ReplayDataFile(options, standard_out, sinks);
}

}  // namespace veltrane::app
