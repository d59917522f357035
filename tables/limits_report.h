// SPDX-License-Identifier: MIT
// veltrane-data alarms: every stretch of records in which a display channel's value lay outside
// the limits of the .LIM file beside the constants file, as the program's alarms judge it.
#pragma once

#include <vector>

#include "batch/channel_choice.h"
#include "batch/command_output.h"
#include "batch/replay.h"

namespace veltrane::tables {

enum class ReportForm {
  Csv,    // a row per stretch, for scripts
  Table,  // the same fields in aligned columns, for a terminal
};

struct LimitsReportOptions {
  batch::ReplayOptions replay;                 // the data file, its constants and selection
  std::vector<batch::ChannelChoice> channels;  // in order; all of 0..71 if none
  ReportForm form = ReportForm::Csv;
};

// Replays the file and writes a row for each stretch, in the order the stretches end (those still
// outside at the last record last): the channel, its short name and unit, the limit crossed ("low"
// or "high", "low" for a value that is no number) and its value, the first and the last record of
// the stretch with their times, the records in it, and the value furthest outside with its record
// and time. Raises RuntimeError carrying the .LIM file's name when there is none or no chosen
// channel has a limit.
void WriteLimitsReport(const LimitsReportOptions& options, batch::CommandOutput& out);

}  // namespace veltrane::tables
