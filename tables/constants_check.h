// SPDX-License-Identifier: MIT
// Reading a constants file exactly as the program reads it, and saying where that reading was
// lenient: a word where a number belongs reads as 0, what follows the table is not read. The
// only file refused beyond what the program refuses is the tool's own constants CSV given by
// mistake.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::tables {

// Raises RuntimeError(Refused) carrying `file_name` and line 1 when `content` starts with the
// tool's own constants CSV header.
void RefuseTheConstantsCsv(std::string_view content, const std::string& file_name);

// One warning ("FILE:LINE: ...") for every number item the program reads leniently ("abc", an
// empty item, "1e5x"), saying what it reads, and one for text after the table.
std::vector<std::string> LenientReadings(std::string_view content, const std::string& file_name);

}  // namespace veltrane::tables
