// SPDX-License-Identifier: MIT
// The constants file: the whole channel table as 1280 CR LF lines, ten per channel (two quoted
// names, then the eight slots in number text).
#pragma once

#include <string>
#include <string_view>

#include "channels/channel_table.h"
#include "channels/limits/channel_limits.h"
#include "channels/value_history.h"
#include "platform/files/drive_map.h"
#include "platform/files/file_numbers.h"

namespace veltrane::channels {

inline constexpr int kConstantsLinesPerChannel = 10;
inline constexpr int kConstantsItemCount = kChannelCount * kConstantsLinesPerChannel;  // 1280
inline constexpr int kConstantsFileNumber = 2;
inline constexpr const char* kStartConstantsFile = "VTCONS.CON";  // loaded at start-up

// The table, its plot history, the units and limits of the file beside it, and the name of the
// file they came from.
struct ChannelConfiguration {
  ChannelTable table;
  ValueHistory history;
  limits::ChannelLimits limits;
  std::string ConstantsFileName = kStartConstantsFile;
  bool ConstantsLoaded = false;
  // The table as the file named stored_name holds it, after the last load or save.
  ChannelTable stored_table;
  std::string stored_name;
};

// The table and its name are now what a file holds (it was read or written).
void MarkStored(ChannelConfiguration& config);
// Whether the names or the setup numbers in memory differ from the table as last loaded or saved;
// the readings a replay puts in the table are no edit.
bool HasUnsavedEdits(const ChannelConfiguration& config);

// Reads the 1280 items of a constants file content into a new table. Raises RuntimeError
// (InputPastEnd, Overflow) carrying `file_name` and the line.
ChannelTable ParseConstants(std::string_view content, const std::string& file_name);

// The 1-based line of `content` on which ParseConstants finds the number of `slot` of `channel`.
int ConstantsItemLine(std::string_view content, int channel, int slot);

// Whether the format can store a name: written between double quotes on a line of its own, it
// cannot hold a double quote, a CR, an LF or the byte 0x1A.
bool CanStoreName(std::string_view name);
// Why a name that CanStoreName refuses cannot be stored, after the name's field.
inline constexpr std::string_view kUnstorableName =
    " holds a double quote, a line break or the byte 0x1A, which a constants file cannot store";

// The file content for a table. Raises RuntimeError(Refused) naming the channel when a name holds a
// double quote, a CR, an LF or the byte 0x1A, which the format cannot store.
std::string ConstantsFileContent(const ChannelTable& table);

// Reads the whole constants file `file_name` (as file number 2) into a new table. Raises
// RuntimeError carrying the name.
ChannelTable LoadConstants(const std::string& file_name, files::FileNumbers& files);

// Makes a table that has been read whole the configuration's: the table replaced, the history
// cleared, its file's name current, ConstantsLoaded set, and the table marked stored.
void UseConstants(ChannelConfiguration& config, ChannelTable table, std::string file_name);

// Loads a constants file and the units and limits beside it (limits::LoadLimitsBeside): both are
// read whole before they replace the configuration's, so that a file refused, either of the two,
// leaves the configuration as it was.
void LoadConfiguration(ChannelConfiguration& config, std::string file_name,
                       files::FileNumbers& files);

// Writes the table to `file_name` (as file number 2) through a temporary file renamed over the
// target, so a failed write leaves the old file whole.
void WriteConstantsFile(const ChannelTable& table, const std::string& file_name,
                        files::FileNumbers& files);

}  // namespace veltrane::channels
