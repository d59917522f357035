// The runtime's conversion of typed or read text to a number.
#pragma once

#include <cstddef>
#include <string_view>

namespace veltrane::format {

struct ParsedNumber {
  float value = 0.0F;
  std::size_t consumed = 0;  // characters of the input used, blanks among them included
  bool has_digits = false;   // false when no digit was read at all (value 0)
};

// Blanks, tabs, CR and LF are ignored anywhere; letters without regard to case. "&H" hexadecimal,
// "&O" or "&" + digit octal (1 to 4 digits wrap to a signed 16-bit value as the runtime did,
// 5 to 8 hex or up to 11 octal digits to a signed 32-bit value). Otherwise an optional sign, digits,
// an optional point with digits, an optional exponent ("E" or "D", optional sign, digits); reading
// stops at the first character that does not fit. The decimal is rounded straight to the nearest
// single (no double rounding). Throws RuntimeError(Overflow) when the value is beyond the single
// range or an integer beyond 32 bits.
ParsedNumber ParseNumber(std::string_view text);

// ParseNumber(text).value.
float TextToNumber(std::string_view text);

}  // namespace veltrane::format
