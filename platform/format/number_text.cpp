// Number text, display form, standard numeric form and shortest text of a single.
#include "platform/format/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
  if (std::isnan(value)) return std::copy_n("nan", 3, out);  // whatever its sign bit
  return std::to_chars(out, out + kShortestTextRoom, value).ptr;
}

}  // namespace veltrane::format
