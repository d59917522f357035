// SPDX-License-Identifier: MIT
// veltrane-data stats: per channel of a replay the count, mean, standard deviation, lowest and
// highest value (each with its record and time), first and last value, as CSV; for the whole
// selection or for each period of the records' own time. One pass over the rows, in double over
// the program's single-precision values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/channel_choice.h"
#include "batch/command_output.h"
#include "batch/replay.h"

namespace veltrane::tables {

struct StatsOptions {
  batch::ReplayOptions replay;                 // the data file, its constants and selection
  std::vector<batch::ChannelChoice> channels;  // in order; all of 0..71 if none
  std::optional<std::int64_t> every;           // seconds of a period; none: one row per channel
  bool energy = false;  // rows of joules in, out, their difference and the run's joule sum too
};

// "1h", "30min", "15s", "2d" or a number of seconds, as seconds; none for text that is no period.
std::optional<std::int64_t> StatsPeriodOf(const std::string& text);

// Replays the file and writes the figures to `out`: one row per channel, by period first when
// there are periods. Values that are not finite are left out of every figure and counted apart
// (non_finite); a channel without a finite value has empty fields and a sum of 0. The standard
// deviation is the sample's (n - 1), as pandas gives it, empty for one value. With periods, the
// records without a real date and time are left out (a warning says how many), and a record of
// another period ends the period before: where the records' time goes back, a period has a row each
// time they pass through it, and a warning says at which record the time first went back.
void WriteChannelStats(const StatsOptions& options, batch::CommandOutput& out);

}  // namespace veltrane::tables
