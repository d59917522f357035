// SPDX-License-Identifier: MIT
// "LEV.DAT": the whole value history as 15 912 lines of number text, channel 0's 221 slots first.
#pragma once

#include <string>
#include <string_view>

#include "channels/value_history.h"
#include "platform/files/file_numbers.h"

namespace veltrane::records {

inline constexpr std::string_view kPlotHistoryFileName = "LEV.DAT";
inline constexpr int kPlotHistoryFileNumber = 2;

std::string PlotHistoryContent(const channels::ValueHistory& history);
// Reads 15 912 number items by the item reader's rules (several on a line, comma-separated, are
// accepted). Raises RuntimeError carrying `file_name` and the line.
channels::ValueHistory ParsePlotHistory(std::string_view content, const std::string& file_name);

// Writes "LEV.DAT" as file number 2 through a temporary file renamed over the old one.
void SaveValueHistory(const channels::ValueHistory& history, files::FileNumbers& files);
// Reads "LEV.DAT" as file number 2 aside; replaces the history only when every item was read.
void RestoreValueHistory(channels::ValueHistory& history, files::FileNumbers& files);

}  // namespace veltrane::records
