// SPDX-License-Identifier: MIT
// A run log told: as CSV again, as a table to read on a terminal, and in a few lines of what it
// holds (its sessions and programmes), for info.
#pragma once

#include <string>

#include "tables/run_log_reader.h"

namespace veltrane::tables {

// The rows read, under the header, as the writer writes them.
std::string RunLogCsv(const RunLog& log);

// One line an event, in columns: record, run clock, timestamp, event, and the detail's fields
// as key=value separated by blanks.
std::string RunLogTable(const RunLog& log);

// "run log RUN7.LOG: 14 events, 2 sessions, 9 heater levels loaded" and a line for each session
// (its first record, when it started, its board, the programme it started under, how it ended)
// and each programme switched (name, on or off, at which record).
std::string RunLogSummary(const RunLog& log);

}  // namespace veltrane::tables
