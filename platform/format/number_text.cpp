// SPDX-License-Identifier: MIT
// Number text, display form, standard numeric form and shortest text of a single.
#include "platform/format/number_text.h"

#include <dragonbox/dragonbox.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>

namespace veltrane::format {

namespace {

constexpr int kKeptDigits = 7;
constexpr int kFixedLimit = 7;  // |E| and n + E up to this stay in fixed form

// A single's exact decimal expansion has at most 112 significant digits (m × 2^-149 with
// m < 2^24), so this precision prints it exactly: the cut at the eighth digit never sees a digit
// that the conversion itself rounded.
constexpr int kExactPrecision = 120;

// magnitude = digits (count of them, no trailing zeros) × 10^exponent.
struct KeptDigits {
  char digits[kKeptDigits] = {};
  int count = 0;
  int exponent = 0;
};

// Adds one unit in the last kept place; returns true when it carried out of the first digit.
bool RoundUp(char (&digits)[kKeptDigits]) {
  for (int i = kKeptDigits - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits[0] = '1';
  return true;
}

int ExponentOf(const char* first, const char* last) {
  const bool negative = *first == '-';
  int exponent = 0;
  std::from_chars(first + 1, last, exponent);
  return negative ? -exponent : exponent;
}

// A positive, finite, non-zero magnitude cut to 7 significant digits, rounded up when the eighth
// is 5 or more.
KeptDigits KeepDigits(float magnitude) {
  char buffer[kExactPrecision + 16];
  const auto printed = std::to_chars(buffer, std::end(buffer), static_cast<double>(magnitude),
                                     std::chars_format::scientific, kExactPrecision);
  // buffer holds "d.ddd...de±XX": the k-th significant digit sits at index k from the second on.
  KeptDigits kept;
  kept.digits[0] = buffer[0];
  std::copy(buffer + 2, buffer + kKeptDigits + 1, kept.digits + 1);
  const char eighth_digit = buffer[kKeptDigits + 1];
  const char* exponent_sign = buffer + 2 + kExactPrecision + 1;
  int leading_exponent = ExponentOf(exponent_sign, printed.ptr);
  if (eighth_digit >= '5' && RoundUp(kept.digits)) ++leading_exponent;
  kept.count = kKeptDigits;
  while (kept.count > 1 && kept.digits[kept.count - 1] == '0') --kept.count;
  kept.exponent = leading_exponent - (kept.count - 1);
  return kept;
}

void AppendFixed(std::string& out, const KeptDigits& kept) {
  const std::string_view digits(kept.digits, static_cast<std::size_t>(kept.count));
  const int integer_digits = kept.count + kept.exponent;
  if (integer_digits <= 0) {
    out += '.';
    out.append(static_cast<std::size_t>(-integer_digits), '0');
    out += digits;
  } else if (kept.exponent >= 0) {
    out += digits;
    out.append(static_cast<std::size_t>(kept.exponent), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(integer_digits));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(integer_digits));
  }
}

void AppendExponentForm(std::string& out, const KeptDigits& kept) {
  out += kept.digits[0];
  if (kept.count > 1) {
    out += '.';
    out.append(kept.digits + 1, static_cast<std::size_t>(kept.count - 1));
  }
  const int exponent = kept.exponent + kept.count - 1;
  out += exponent < 0 ? "E-" : "E+";
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

// The shortest text's digits are put together in words whose lowest byte is the first character.
static_assert(std::endian::native == std::endian::little);

// "00" to "99", two bytes each, the first digit in the lower byte.
constexpr auto kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (unsigned i = 0; i < 100; ++i)
    pairs[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  return pairs;
}();

// Nine decimal digits, leading zeros included: the first, and the other eight as the bytes of a
// word in order (the first of them in the lowest byte).
struct NineDigits {
  std::uint64_t first;
  std::uint64_t rest;
};

// `value` (below 10^9) / 10^8 as a fixed-point number with 57 fraction bits gives the first digit,
// and each multiplication of the fraction by 100 the next two: a chain of multiplications rather
// than of divisions. The reciprocal rounded up keeps every digit exact below 10^9.
NineDigits DigitsOf(std::uint32_t value) {
  constexpr int kFractionBits = 57;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << kFractionBits) - 1;
  std::uint64_t fixed = value * std::uint64_t{1'441'151'881};  // 2^57 / 10^8, rounded up
  NineDigits digits{'0' + (fixed >> kFractionBits), 0};
  for (int pair = 0; pair < 4; ++pair) {
    fixed = (fixed & kFraction) * 100;
    digits.rest |= std::uint64_t{kDigitPairs[fixed >> kFractionBits]} << 16 * pair;
  }
  return digits;
}

// The `count` significant digits of `value` (which has no more) moved to the front: the first, and
// the others from the lowest byte of `rest` on.
NineDigits SignificantDigits(std::uint32_t value, int count) {
  const NineDigits padded = DigitsOf(value);
  if (count == 9) return padded;
  const std::uint64_t moved = padded.rest >> 8 * (8 - count);
  return {moved & 0xFF, moved >> 8};
}

int DigitCount(std::uint32_t value) {  // 1 to 10^9 - 1
  return 1 + (value >= 10) + (value >= 100) + (value >= 1000) + (value >= 10'000) +
         (value >= 100'000) + (value >= 1'000'000) + (value >= 10'000'000) + (value >= 100'000'000);
}

void Store(char* at, std::uint64_t bytes) { std::memcpy(at, &bytes, sizeof bytes); }

// The longest magnitude's text: 9 digits, the point and a four-character exponent, or a whole
// number of 14 digits.
constexpr int kMagnitudeRoom = 14;
static_assert(kShortestTextRoom == 1 + kMagnitudeRoom);

// The shortest significand × 10^exponent, laid out as fixed or exponent form, whichever is fewer
// characters, fixed on a tie: "3276.8", "0.001", "1e-04", "1.5e+10". A whole number in fixed form
// is written exactly, as printf's "%.0f" would ("123456792", not "123456790"). The digits go out
// in whole words, overlapping where that is quicker than cutting them to length, all within
// kMagnitudeRoom bytes of `out`; returns the text's end.
char* WriteShortestMagnitude(float magnitude, std::uint32_t significand, int exponent, char* out) {
  const int count = DigitCount(significand);
  const int integer_digits = count + exponent;
  const int point = count > 1 ? 1 : 0;
  // A single's decimal exponent lies within -45 and 38: always two exponent digits.
  const int exponent_form_length = count + point + 4;
  const int fixed_length = exponent >= 0        ? integer_digits
                           : integer_digits > 0 ? count + 1
                                                : 2 - exponent;
  if (fixed_length > exponent_form_length) {
    const NineDigits digits = SignificantDigits(significand, count);
    const int leading_exponent = integer_digits - 1;
    const auto exponent_magnitude = static_cast<unsigned>(std::abs(leading_exponent));
    const std::uint32_t exponent_text =
        std::uint32_t{'e'} | static_cast<std::uint32_t>(leading_exponent < 0 ? '-' : '+') << 8 |
        std::uint32_t{kDigitPairs[exponent_magnitude]} << 16;
    out[0] = static_cast<char>(digits.first);
    out[1] = '.';
    Store(out + 2, digits.rest);
    std::memcpy(out + count + point, &exponent_text, sizeof exponent_text);
    return out + exponent_form_length;
  }
  if (exponent >= 0) {  // the single is a whole number of up to 14 digits
    // Moved to the front of 16 digits, it prints as two words of eight.
    static constexpr auto kPowersOfTen = [] {
      std::array<std::uint64_t, 17> powers{1};
      for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
      return powers;
    }();
    const std::uint64_t sixteen = static_cast<std::uint64_t>(magnitude) *
                                  kPowersOfTen[static_cast<std::size_t>(16 - integer_digits)];
    Store(out + 6, DigitsOf(static_cast<std::uint32_t>(sixteen % 100'000'000)).rest << 16);
    Store(out, DigitsOf(static_cast<std::uint32_t>(sixteen / 100'000'000)).rest);
    return out + fixed_length;
  }
  const NineDigits digits = SignificantDigits(significand, count);
  const std::uint64_t first_eight = digits.first | digits.rest << 8;
  if (integer_digits > 0) {
    // The fraction stands one byte behind its place in the digits, the integer part at it.
    const int point_at = integer_digits;  // 1 to 8
    const std::uint64_t integer_part = ~std::uint64_t{0} >> (64 - 8 * point_at);
    const std::uint64_t up_to_point = integer_part << 8 | 0xFF;
    Store(out + 2, digits.rest);
    out[point_at] = '.';  // beyond the word below when the point follows 8 digits
    Store(out, (first_eight & integer_part) | std::uint64_t{'.'} << 8 * (point_at - 1) << 8 |
                   (digits.rest << 16 & ~up_to_point));
    return out + fixed_length;
  }
  const int zeros = -integer_digits;  // at most 3, or the exponent form is shorter
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): eight characters of the text, no C string
  std::memcpy(out, "0.000000", 8);
  Store(out + 2 + zeros, first_eight);
  out[10 + zeros] = static_cast<char>(digits.rest >> 56);
  return out + fixed_length;
}

}  // namespace

std::string NumberText(float value) {
  if (std::isnan(value)) return "nan";
  std::string out;
  if (std::signbit(value) && value != 0.0F) out += '-';
  const float magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return out + "inf";
  if (magnitude == 0.0F) return "0";
  const KeptDigits kept = KeepDigits(magnitude);
  const bool fixed =
      std::abs(kept.exponent) <= kFixedLimit && kept.count + kept.exponent <= kFixedLimit;
  if (fixed) {
    AppendFixed(out, kept);
  } else {
    AppendExponentForm(out, kept);
  }
  return out;
}

std::string DisplayForm(float value) {
  return value < 0.0F ? NumberText(value) : " " + NumberText(value);
}

std::string StandardNumeric(float value) { return DisplayForm(value) + " "; }

std::string StandardNumeric(std::int32_t value) {
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

std::string ShortestText(float value) {
  char buffer[kShortestTextRoom];
  return std::string(buffer, WriteShortestText(value, buffer));
}

char* WriteShortestText(float value, char* out) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  constexpr std::uint32_t kExponentBits = 0x7F80'0000;
  if ((bits & kExponentBits) == kExponentBits) {
    if (std::isnan(value)) return std::copy_n("nan", 3, out);  // whatever its sign bit
    return value < 0.0F ? std::copy_n("-inf", 4, out) : std::copy_n("inf", 3, out);
  }
  out[0] = '-';  // overwritten by the magnitude unless the sign bit is set ("-0" too)
  out += bits >> 31;
  const float magnitude = std::fabs(value);
  if (magnitude == 0.0F) {
    *out = '0';
    return out + 1;
  }
  // Shortest digits that read back under round-to-nearest-even; of several, the closest to the
  // value, an exact tie going to the even one.
  namespace policy = jkj::dragonbox::policy;
  const auto decimal =
      jkj::dragonbox::to_decimal(magnitude, policy::sign::ignore, policy::trailing_zero::remove,
                                 policy::decimal_to_binary_rounding::nearest_to_even,
                                 policy::binary_to_decimal_rounding::to_even);
  return WriteShortestMagnitude(magnitude, decimal.significand, decimal.exponent, out);
}

}  // namespace veltrane::format
