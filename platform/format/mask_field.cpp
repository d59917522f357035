// SPDX-License-Identifier: MIT
// Rounds a value on its exact magnitude (halves away from zero) and lays it out in a mask field.
#include "platform/format/mask_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

namespace veltrane::format {

namespace {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "the fast rounding relies on a 64-bit long double significand");

constexpr int kMaxFastDecimals = 7;
constexpr long double kFastLimit = 9223372036854775808.0L;  // 2^63
constexpr long double kPowersOfTen[kMaxFastDecimals + 1] = {
    1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L, 100000.0L, 1000000.0L, 10000000.0L};

// |value| × 10^decimals is exact in a 64-bit significand for any double up to 4 decimals
// (53 + 10 bits), and for singles (24 + 17 bits) and whole numbers up to 7.
bool ScalesExactly(double magnitude, int decimals) {
  if (decimals <= 4) return true;
  return magnitude == std::floor(magnitude) ||
         static_cast<double>(static_cast<float>(magnitude)) == magnitude;
}

// The quick way, when |value| × 10^scale is exact and below 2^63 in a long double: rounds it
// and writes its digits. Returns their count, 0 when the slow way is needed.
std::size_t FastScaledDigits(double magnitude, int scale, char (&digits)[24]) {
  if (scale > kMaxFastDecimals) return 0;
  const long double scaled = static_cast<long double>(magnitude) * kPowersOfTen[scale];
  if (scaled >= kFastLimit || !ScalesExactly(magnitude, scale)) return 0;
  const auto whole = static_cast<std::uint64_t>(scaled);
  const std::uint64_t rounded = whole + (scaled - static_cast<long double>(whole) >= 0.5L ? 1 : 0);
  const auto printed = std::to_chars(digits, std::end(digits), rounded);
  return static_cast<std::size_t>(printed.ptr - digits);
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The slow way for any double: the exact expansion, cut and rounded as text.
std::string ExactScaledDigits(double magnitude, int scale) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int precision =
      std::max(scale + 1, 53 - exponent);  // the lowest bit weighs 2^(exponent-53)
  std::string text(static_cast<std::size_t>(precision) + 330, '\0');
  const auto printed = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                     std::chars_format::fixed, precision);
  text.resize(static_cast<std::size_t>(printed.ptr - text.data()));
  const std::size_t point = text.find('.');
  std::string digits =
      text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(scale));
  if (text[point + 1 + static_cast<std::size_t>(scale)] >= '5') Increment(digits);
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  return digits.substr(first);
}

struct Layout {
  int integer_digits;
  int decimals;
};

// Writes the rounded magnitude (decimal digits of |value| × 10^decimals) into the field.
void WriteDigits(std::string& out, std::string_view scaled, bool negative, Layout layout) {
  const std::size_t fraction_length = static_cast<std::size_t>(std::max(layout.decimals, 0));
  const bool has_point = layout.decimals >= 0;
  std::string_view integer_part;
  std::string_view fraction = scaled;
  std::size_t fraction_padding = fraction_length - std::min(fraction_length, scaled.size());
  if (scaled.size() > fraction_length) {
    integer_part = scaled.substr(0, scaled.size() - fraction_length);
    fraction = scaled.substr(integer_part.size());
  }
  if (has_point && integer_part == "0") integer_part = {};

  const std::size_t sign_length = negative ? 1 : 0;
  const auto room = static_cast<std::size_t>(std::max(layout.integer_digits, 0));
  const bool fits = sign_length + integer_part.size() <= room;
  // A zero integer part shows its 0 only when a position is free for it (or in full after "%").
  if (integer_part.empty() && (!fits || sign_length + 1 <= room)) integer_part = "0";
  if (fits) {
    out.append(room - sign_length - integer_part.size(), ' ');
  } else {
    out += '%';
  }
  if (negative) out += '-';
  out += integer_part;
  if (!has_point) return;
  out += '.';
  out.append(fraction_padding, '0');
  out += fraction;
}

void WriteNotFinite(std::string& out, double value) {
  out += '%';
  if (std::signbit(value)) out += '-';
  out += std::isnan(value) ? "nan" : "inf";
}

}  // namespace

void AppendField(std::string& out, double value, int integer_digits, int decimals) {
  if (!std::isfinite(value)) {
    WriteNotFinite(out, value);
    return;
  }
  const Layout layout{integer_digits, decimals};
  const bool negative = value < 0.0;
  const double magnitude = std::fabs(value);
  const int scale = std::max(decimals, 0);
  char fast_digits[24];
  const std::size_t fast_length = FastScaledDigits(magnitude, scale, fast_digits);
  if (fast_length > 0) {
    WriteDigits(out, std::string_view(fast_digits, fast_length), negative, layout);
  } else {
    WriteDigits(out, ExactScaledDigits(magnitude, scale), negative, layout);
  }
}

}  // namespace veltrane::format
