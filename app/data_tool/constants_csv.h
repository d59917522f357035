// The channel table as CSV: a header, then one row per channel with its names and eight slots.
#pragma once

#include <string>
#include <string_view>

#include "channels/channel_table.h"

namespace veltrane::app {

inline constexpr std::string_view kConstantsCsvHeader =
    "channel,short_name,long_name,offset_volts,scale_factor,plot_center,plot_full_scale,plot_color,"
    "current_reading,spare6,spare7";

// The header and rows for channels 0..127; names CSV-quoted as needed, numbers in number text.
std::string ConstantsCsv(const channels::ChannelTable& table);

// The table held by a CSV of that shape, rows in any order, LF or CR LF line ends. Raises
// RuntimeError(Refused) carrying `file_name` and the row's line for a missing or wrong header, a
// wrong number of fields, a channel that is not a whole number 0..127 or comes twice, a number the
// text-to-number conversion does not read whole, an overflow, or a name a constants file cannot
// hold; a channel without a row is refused after the last row.
channels::ChannelTable TableFromCsv(std::string_view csv, const std::string& file_name);

}  // namespace veltrane::app
