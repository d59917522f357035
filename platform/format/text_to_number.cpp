// SPDX-License-Identifier: MIT
// Reads a number out of typed or file text: "&H"/"&O" integers and decimals rounded to a single.
#include "platform/format/text_to_number.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/runtime/runtime_error.h"

namespace veltrane::format {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

bool IsIgnored(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the text one character at a time, passing over the characters the conversion ignores.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) { SkipIgnored(); }

  // The next character in lower case, '\0' at the end.
  char Peek() const {
    if (pos_ >= text_.size()) return '\0';
    const char c = text_[pos_];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  void Take() {
    ++pos_;
    consumed_ = pos_;
    SkipIgnored();
  }
  std::size_t Consumed() const { return consumed_; }

 private:
  void SkipIgnored() {
    while (pos_ < text_.size() && IsIgnored(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t consumed_ = 0;
};

int DigitValue(char c, int base) {
  int digit = base;
  if (IsDigit(c)) digit = c - '0';
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  return digit < base ? digit : -1;
}

// Values up to 16 bits wrap to a signed 16-bit integer, up to 32 bits to a signed 32-bit one.
float WrapInteger(std::uint64_t value) {
  if (value <= 0xFFFFU) return static_cast<float>(static_cast<std::int16_t>(value));
  if (value <= 0xFFFFFFFFU) return static_cast<float>(static_cast<std::int32_t>(value));
  throw RuntimeError(ErrorCode::Overflow);
}

// After "&": "H" and hexadecimal digits, "O" and octal digits, or octal digits directly.
ParsedNumber ReadBasedInteger(Scanner& scanner) {
  int base = 8;
  if (scanner.Peek() == 'h' || scanner.Peek() == 'o') {
    base = scanner.Peek() == 'h' ? 16 : 8;
    scanner.Take();
  }
  std::uint64_t value = 0;
  bool has_digits = false;
  for (int digit = DigitValue(scanner.Peek(), base); digit >= 0;
       digit = DigitValue(scanner.Peek(), base)) {
    if (value <= 0xFFFFFFFFU)
      value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    has_digits = true;
    scanner.Take();
  }
  return {has_digits ? WrapInteger(value) : 0.0F, scanner.Consumed(), has_digits};
}

// A decimal copied without the ignored characters, in the syntax std::from_chars reads, with
// enough of its shape kept to tell an overflow from an underflow.
struct CleanDecimal {
  std::string text;
  bool has_digits = false;
  bool nonzero = false;
  std::int64_t magnitude =
      0;  // decimal exponent of the leading non-zero digit, before the exponent part
  std::int64_t exponent = 0;  // the exponent part, saturated
};

void ReadMantissa(Scanner& scanner, CleanDecimal& number) {
  bool after_point = false;
  for (char c = scanner.Peek(); IsDigit(c) || (c == '.' && !after_point); c = scanner.Peek()) {
    number.text += c;
    scanner.Take();
    if (c == '.') {
      after_point = true;
      continue;
    }
    number.has_digits = true;
    if (c != '0') number.nonzero = true;
    if (!after_point && number.nonzero) ++number.magnitude;
    if (after_point && !number.nonzero) --number.magnitude;
  }
  // "12" leads at 10^1 and ".05" at 10^-2; the loop counted one more in both cases.
  --number.magnitude;
}

void ReadExponent(Scanner& scanner, CleanDecimal& number) {
  if (scanner.Peek() != 'e' && scanner.Peek() != 'd') return;
  number.text += 'e';
  scanner.Take();
  bool negative = false;
  if (scanner.Peek() == '+' || scanner.Peek() == '-') {
    negative = scanner.Peek() == '-';
    number.text += scanner.Peek();
    scanner.Take();
  }
  constexpr std::int64_t kSaturated = 1000000000000;
  for (char c = scanner.Peek(); IsDigit(c); c = scanner.Peek()) {
    number.text += c;
    if (number.exponent < kSaturated) number.exponent = number.exponent * 10 + (c - '0');
    scanner.Take();
  }
  if (negative) number.exponent = -number.exponent;
}

ParsedNumber ReadDecimal(Scanner& scanner) {
  CleanDecimal number;
  if (scanner.Peek() == '-' || scanner.Peek() == '+') {
    if (scanner.Peek() == '-') number.text += '-';
    scanner.Take();
  }
  ReadMantissa(scanner, number);
  if (!number.has_digits) return {0.0F, scanner.Consumed(), false};
  ReadExponent(scanner, number);
  float value = 0.0F;
  // An exponent without digits ("5E") is not read: from_chars stops before it.
  const auto read =
      std::from_chars(number.text.data(), number.text.data() + number.text.size(), value);
  if (read.ec == std::errc::result_out_of_range) {
    if (number.magnitude + number.exponent > 0) throw RuntimeError(ErrorCode::Overflow);
    value = 0.0F;
  }
  return {value, scanner.Consumed(), true};
}

}  // namespace

ParsedNumber ParseNumber(std::string_view text) {
  Scanner scanner(text);
  if (scanner.Peek() == '&') {
    scanner.Take();
    return ReadBasedInteger(scanner);
  }
  return ReadDecimal(scanner);
}

float TextToNumber(std::string_view text) { return ParseNumber(text).value; }

}  // namespace veltrane::format
