// SPDX-License-Identifier: MIT
// The channel table as CSV: a header, then one row per channel with its names and eight slots.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels/channel_table.h"
#include "channels/limits/channel_limits.h"

namespace veltrane::tables {

inline constexpr std::string_view kConstantsCsvHeader =
    "channel,short_name,long_name,offset_volts,scale_factor,plot_center,plot_full_scale,plot_color,"
    "current_reading,spare6,spare7";

// The columns of each channel's unit and limits (the .LIM file beside a constants file), after
// the others.
inline constexpr std::string_view kUnitsCsvColumns = "unit,low,high";

// The header and rows for channels 0..127; names as UTF-8, CSV-quoted as needed, numbers in
// number text. With `limits`, each row ends in the channel's unit, low and high limit (empty
// where it has none).
std::string ConstantsCsv(const channels::ChannelTable& table,
                         const channels::limits::ChannelLimits* limits = nullptr);

// A constants CSV's table, and its units and limits when it has their columns.
struct CsvConstants {
  channels::ChannelTable table;
  std::optional<channels::limits::ChannelLimits> limits;
};

// The table held by a UTF-8 CSV of that shape (a leading byte-order mark allowed), rows in any
// order, LF or CR LF line ends. Raises RuntimeError(Refused) carrying `file_name` and the row's
// line for a missing or wrong header, a wrong number of fields, a channel that is not a whole
// number 0..127 or comes twice, a number the text-to-number conversion does not read whole, an
// overflow, NaN or an infinity (a constants file cannot hold them: the program reads 0), a name
// that is not UTF-8, has a character code page 437 lacks or one a constants file cannot hold; a
// channel without a row is refused after the last row. Names longer than the channel windows can
// edit are taken, each with a "FILE:LINE: ..." line added to `warnings` when one is given.
// Part of the library's face: the command reads through the variant below, the fuzzer and tests
// through this one.
channels::ChannelTable TableFromCsv(std::string_view csv, const std::string& file_name,
                                    std::vector<std::string>* warnings = nullptr);
// The same for a CSV whose header may end in the units columns too; a row's unit or limit that
// the units and limits file could not hold is refused with its line as well.
CsvConstants ReadConstantsCsv(std::string_view csv, const std::string& file_name,
                              std::vector<std::string>* warnings = nullptr);

}  // namespace veltrane::tables
