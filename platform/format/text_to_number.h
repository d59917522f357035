// SPDX-License-Identifier: MIT
// The runtime's conversion of typed or read text to a number.
#pragma once

#include <cstddef>
#include <string_view>

namespace veltrane::format {

struct ParsedNumber {
  float value = 0.0F;
  // Characters of the input up to the last one read as part of the number, the ignored ones
  // before and among them included.
  std::size_t consumed = 0;
  bool has_digits = false;  // false when no digit was read at all (value 0)
};

// Blanks, tabs, CR and LF are ignored anywhere; letters without regard to case. "&H" hexadecimal,
// "&O" or "&" + digit octal: a value up to &HFFFF wraps to a signed 16-bit integer as the runtime
// did (&HFFFF is -1), one up to &HFFFFFFFF to a signed 32-bit integer. Otherwise an optional sign,
// digits, an optional point with digits, an optional exponent ("E" or "D", optional sign, digits);
// reading stops at the first character that does not fit ("5E" reads 5). The decimal is rounded
// straight to the nearest single (no double rounding), any number of digits; a value too small for
// a single gives 0. Throws RuntimeError(Overflow) when the value is beyond the single range or an
// integer beyond 32 bits.
ParsedNumber ParseNumber(std::string_view text);

// ParseNumber(text).value.
float TextToNumber(std::string_view text);

}  // namespace veltrane::format
