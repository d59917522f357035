// Number text, display form, standard numeric form and shortest text of a single.
#include "platform/format/number_text.h"

#include <dragonbox/dragonbox.h>

#include <algorithm>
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

// Up to 16 bytes of text in one integer, the first in the lowest byte: the shortest text is put
// together in registers and stored once, as a text assembled in memory and copied out would stall
// on loads of bytes stored a moment before in other widths.
__extension__ typedef unsigned __int128 TextBytes;
static_assert(std::endian::native == std::endian::little);

constexpr TextBytes Byte(char c, int at) {
  return TextBytes{static_cast<unsigned char>(c)} << 8 * at;
}

// The first `count` bytes of `text` (count below 16), the others cleared.
constexpr TextBytes FirstBytes(TextBytes text, int count) {
  return text & ((TextBytes{1} << 8 * count) - 1);
}

// The eight decimal digits of `value` (below 10^8), leading zeros included: split in two lanes of
// four digits, then four of two, then eight of one, each lane's quotient by a multiply and a shift
// that is exact over the lane's range.
std::uint64_t EightDigits(std::uint32_t value) {
  const std::uint32_t high = value / 10000;
  std::uint64_t lanes = high | (std::uint64_t{value - high * 10000} << 32);
  std::uint64_t quotients = ((lanes * 5243) >> 19) & 0x0000007F'0000007FULL;  // x / 100, x < 10^4
  lanes = quotients | ((lanes - quotients * 100) << 16);
  quotients = ((lanes * 103) >> 10) & 0x000F000F'000F000FULL;  // x / 10, x < 100
  lanes = quotients | ((lanes - quotients * 10) << 8);
  return lanes | 0x30303030'30303030ULL;  // '0' in every byte
}

// The `count` digits of `value` (which has no more, and count at most 9) from the first byte on.
TextBytes SignificandDigits(std::uint32_t value, int count) {
  const TextBytes nine = Byte(static_cast<char>('0' + value / 100'000'000), 0) |
                         TextBytes{EightDigits(value % 100'000'000)} << 8;
  return nine >> 8 * (9 - count);
}

// The same for a whole number of up to 14 digits.
TextBytes WholeNumberDigits(std::uint64_t value, int count) {
  const TextBytes sixteen =
      TextBytes{EightDigits(static_cast<std::uint32_t>(value / 100'000'000))} |
      TextBytes{EightDigits(static_cast<std::uint32_t>(value % 100'000'000))} << 64;
  return sixteen >> 8 * (16 - count);
}

int DigitCount(std::uint32_t value) {  // 1 to 10^9 - 1
  constexpr std::uint32_t kPowersOfTen[] = {
      1, 10, 100, 1000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};
  const int below = ((32 - std::countl_zero(value)) * 1233) >> 12;  // floor(log10(2^bits))
  return below + (value >= kPowersOfTen[below] ? 1 : 0);
}

// The longest magnitude's text: 9 digits, the point and a four-character exponent, or a whole
// number of 14 digits.
constexpr int kMagnitudeRoom = 14;
static_assert(kShortestTextRoom == 1 + kMagnitudeRoom);

// The shortest significand × 10^exponent, laid out as fixed or exponent form, whichever is fewer
// characters, fixed on a tie: "3276.8", "0.001", "1e-04", "1.5e+10". A whole number in fixed form
// is written exactly, as printf's "%.0f" would ("123456792", not "123456790"). Writes all of
// kMagnitudeRoom bytes at `out`; returns the text's end.
char* WriteShortestMagnitude(float magnitude, std::uint32_t significand, int exponent, char* out) {
  const int count = DigitCount(significand);
  const int integer_digits = count + exponent;
  const bool point = count > 1;
  // A single's decimal exponent lies within -45 and 38: always two exponent digits.
  const int exponent_form_length = count + (point ? 1 : 0) + 4;
  const int fixed_length = exponent >= 0        ? integer_digits
                           : integer_digits > 0 ? count + 1
                                                : 2 - exponent;
  const TextBytes digits = SignificandDigits(significand, count);
  TextBytes text;
  if (fixed_length > exponent_form_length) {
    const int leading_exponent = integer_digits - 1;
    const int exponent_magnitude = std::abs(leading_exponent);
    const TextBytes exponent_text = Byte('e', 0) | Byte(leading_exponent < 0 ? '-' : '+', 1) |
                                    Byte(static_cast<char>('0' + exponent_magnitude / 10), 2) |
                                    Byte(static_cast<char>('0' + exponent_magnitude % 10), 3);
    text = FirstBytes(digits, 1) | (point ? Byte('.', 1) : 0) | (digits >> 8) << 16 |
           exponent_text << 8 * (count + (point ? 1 : 0));
  } else if (exponent >= 0) {  // the single is a whole number below 10^14
    text = WholeNumberDigits(static_cast<std::uint64_t>(magnitude), integer_digits);
  } else if (integer_digits > 0) {
    text = FirstBytes(digits, integer_digits) | Byte('.', integer_digits) |
           (digits >> 8 * integer_digits) << 8 * (integer_digits + 1);
  } else {  // at most three zeros after the point, or the exponent form is shorter
    const int zeros = -integer_digits;
    text =
        Byte('0', 0) | Byte('.', 1) | FirstBytes(0x303030, zeros) << 16 | digits << 8 * (2 + zeros);
  }
  const auto head = static_cast<std::uint64_t>(text);
  const auto tail = static_cast<std::uint64_t>(text >> 8 * (kMagnitudeRoom - 8));
  std::memcpy(out, &head, 8);
  std::memcpy(out + kMagnitudeRoom - 8, &tail, 8);
  return out + std::min(fixed_length, exponent_form_length);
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
