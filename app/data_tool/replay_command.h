// SPDX-License-Identifier: MIT
// veltrane-data replay: the batch replay with the outputs the command line asks for.
#pragma once

#include <string>
#include <vector>

#include "batch/channel_choice.h"
#include "batch/command_output.h"
#include "batch/replay.h"

namespace veltrane::app {

struct ReplayOptions : batch::ReplayOptions {
  std::string csv_file;                        // empty: no CSV
  std::string hdf5_file;                       // empty: no HDF5 file
  std::vector<batch::ChannelChoice> channels;  // the outputs' channel columns; all if none
  bool names = false;     // head the CSV's channel columns with their short names
  bool units = false;     // the units of the .LIM file beside the constants, in the outputs
  bool comments = false;  // a comment column in the CSV, a comment dataset in the HDF5 file
  bool events = false;    // the run log's latest event of each record, a last column of the CSV
  int jobs = 1;           // threads at work on the outputs: one computes, the others print rows
};

// The replay with its HDF5 file and its CSV, when asked for. The CSV finishes last of the
// outputs, as it may go to standard output.
batch::ReplaySummary ReplayDataFile(const ReplayOptions& options,
                                    batch::CommandOutput& standard_out);

}  // namespace veltrane::app
