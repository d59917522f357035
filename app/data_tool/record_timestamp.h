// The moment a record was made, as ISO 8601 text: what pandas, gnuplot and HDF5 readers parse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::app {

// "yyyy-mm-ddThh:mm:ss" (local time, no zone: the rig's clock kept none) from a record's date
// field "mm-dd-yyyy" and time field "hh:mm:ss"; empty when either is not a real date or time of
// day (a field of blanks or NUL bytes, the 13th month, February 30, 24:00:00).
std::string IsoTimestamp(std::string_view date, std::string_view time);

inline constexpr std::size_t kIsoTimestampLength = 19;
// The same into `out` (kIsoTimestampLength bytes), for writers of many rows; false, `out`
// untouched, where IsoTimestamp is empty.
bool WriteIsoTimestamp(std::string_view date, std::string_view time, char* out);

}  // namespace veltrane::app
