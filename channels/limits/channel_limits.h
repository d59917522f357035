// SPDX-License-Identifier: MIT
// A channel's unit and alarm limits, which the constants file has no room for. They live in a file
// of their own beside it, named after it with the extension ".LIM" (VTCONS.LIM for VTCONS.CON):
// UTF-8 text, the header line `channel,unit,low,high`, then one line per channel that has a unit or
// a limit. An empty low or high is no limit on that side; a channel without a line has neither.
#pragma once

#include <array>
#include <cassert>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "channels/layout/channel_layout.h"
#include "platform/files/drive_map.h"

namespace veltrane::channels::limits {

inline constexpr std::string_view kLimitsHeader = "channel,unit,low,high";
inline constexpr std::string_view kLimitsExtension = ".LIM";
// The longest unit, in characters: a label, never a sentence.
inline constexpr int kUnitLength = 16;

struct ChannelLimit {
  std::string unit;  // UTF-8; empty when the channel has none
  std::optional<double> low;
  std::optional<double> high;

  bool HasLimit() const { return low || high; }
  bool operator==(const ChannelLimit&) const = default;
};

// Every channel's unit and limits (channels 0..127, as the constants file has them; only the
// displayed channels 0..71 raise alarms).
class ChannelLimits {
 public:
  ChannelLimit& operator[](int channel) {
    assert(channel >= 0 && channel < kChannelCount);
    return rows_[static_cast<std::size_t>(channel)];
  }
  const ChannelLimit& operator[](int channel) const {
    assert(channel >= 0 && channel < kChannelCount);
    return rows_[static_cast<std::size_t>(channel)];
  }
  // No channel has a unit or a limit (as when there is no file). Part of the library's face:
  // callers look at a channel's row, its tests at the whole.
  bool Empty() const;
  bool operator==(const ChannelLimits&) const = default;

 private:
  std::array<ChannelLimit, kChannelCount> rows_{};
};

// The file beside a constants file: its extension replaced by ".LIM" (A:RIG1.CON gives A:RIG1.LIM,
// RIG gives RIG.LIM), or ".lim" when the extension is in lower case (vtcons.con gives vtcons.lim).
// Works on DOS-style names and host paths alike.
std::string LimitsFileName(std::string_view constants_file_name);

// Whether a unit can be stored: at most kUnitLength characters of UTF-8, none of them a control
// character, a comma or a double quote. The reason when it cannot; empty when it can.
std::string UnitProblem(std::string_view unit);

// One channel's unit and limits from the texts of its fields, blanks around them dropped; an empty
// limit is none. Raises std::invalid_argument saying why for a unit UnitProblem refuses, a limit
// that is not a finite decimal number, or a low limit above the high one.
ChannelLimit LimitOfFields(std::string_view unit, std::string_view low, std::string_view high);
// A limit as the file writes it: the shortest decimal that reads back the same; empty for none.
std::string LimitText(std::optional<double> limit);

// The limits a file's content holds. A leading byte-order mark, CR LF line ends, blank lines and a
// field wrapped whole in double quotes (as spreadsheets write them) are accepted. Raises
// RuntimeError(Refused) carrying `file_name` and the line for a missing header, a line without
// four fields, a channel that is not a whole number 0..127 or comes twice, a limit that is not a
// finite number, a low limit above the high one, or a unit UnitProblem refuses.
ChannelLimits ParseChannelLimits(std::string_view content, const std::string& file_name);

// The file's content: the header and a line for each channel with a unit or a limit, numbers as
// the shortest decimal that reads back the same, LF line ends.
std::string ChannelLimitsContent(const ChannelLimits& limits);

// Reads the file at `path` when there is one; empty limits when there is none. Raises RuntimeError
// carrying `file_name` for a file that cannot be read (not an ordinary file, too large) or is
// refused by ParseChannelLimits.
ChannelLimits LoadChannelLimits(const std::filesystem::path& path, const std::string& file_name);
// The same for the file beside a constants file the program names (a drive letter, any letter
// case): LoadChannelLimits of LimitsFileName(constants_file_name).
ChannelLimits LoadLimitsBeside(std::string_view constants_file_name, const files::DriveMap& drives);
// The same for a constants file named the Linux way (the batch tool's): the ".LIM" beside it as
// spelled, or in another letter case when exactly one name matches (refused when several do).
ChannelLimits LoadLimitsBesideFile(const std::filesystem::path& constants_path);

}  // namespace veltrane::channels::limits
