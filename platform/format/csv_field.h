// SPDX-License-Identifier: MIT
// A text as one CSV field, quoted only where it must be (RFC 4180): the one rule every CSV the
// programs write follows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane::format {

// Rows of CSV end with CR LF, as RFC 4180 and the rig's own text files do.
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// The most room a field of `bytes` bytes takes: every byte a double quote, doubled, and the two
// quotes around it.
constexpr std::size_t CsvFieldRoom(std::size_t bytes) { return 2 * bytes + 2; }

// Writes `text` at `out` (CsvFieldRoom(text.size()) bytes of room) and returns the end. Quoted
// when it holds a comma, a double quote, CR or LF, or starts or ends with a blank (space or tab);
// quotes inside are doubled. Other bytes pass through unchanged.
char* WriteCsvField(std::string_view text, char* out);

// The same as a string.
std::string CsvField(std::string_view text);

}  // namespace veltrane::format
