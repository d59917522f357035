// SPDX-License-Identifier: MIT
// The runtime's text forms of numbers: number text (how a single is written to a file), the display
// form of the dialogs' number fields, the standard numeric form of unmasked printing, and the
// shortest decimal used by exports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace veltrane::format {

// 7 significant digits of the exact value, rounded up when the eighth digit is 5 or more, trailing
// zeros dropped; fixed form when |E| <= 7 and n + E <= 7 (no 0 before the point), exponent form
// otherwise ("1.234568E+07", "1.5E-08"); a leading "-" for negatives, nothing before positives.
// 0 (and -0) give "0". Infinity and NaN never occur in the program's data; they give "inf"/"nan".
std::string NumberText(float value);

// Number text preceded by one blank when the value is not negative: " 20", " .5", "-1.5".
std::string DisplayForm(float value);

// How an unmasked number is printed: a blank or "-", the number text, one trailing blank.
std::string StandardNumeric(float value);
std::string StandardNumeric(std::int32_t value);

// The shortest decimal that reads back to the same single ("0.1", "-2.5e-08", "3276.8"); "inf",
// "-inf" and "nan" (never "-nan") for the others, as pandas and numpy read them.
std::string ShortestText(float value);
// The same text written at `out`, which has room for kShortestTextRoom bytes; returns its end. The
// bytes of the room after the text may be overwritten.
inline constexpr std::size_t kShortestTextRoom = 15;  // "-1.00001035e-36": every single was tried
char* WriteShortestText(float value, char* out);

}  // namespace veltrane::format
