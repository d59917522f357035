/*
 * Checks the texts of command-line options and reads values out of them. Each validator returns an
 * empty string to accept a text or a message to refuse it; Decimal() also rewrites the text it
 * accepts. Numbers are read through ReadWhole, apart from Decimal(), which looks at the characters
 * themselves. SingleOf and PageSizeOf give commands the value after the parse, by the same reading
 * as the matching validator.
 */
#include "app/data_tool/cli_checks.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/data_tool/channel_list.h"

namespace veltrane::app {

namespace {

// The number `text` holds whole, or an error.
template <typename Number>
std::errc ReadWhole(const std::string& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that does not fit: "12x" yields 12 with no
  // error. Comparing the end makes such a text invalid. An overflow keeps its own code,
  // result_out_of_range, which AtLeast() reports separately.
  if (error == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
  return error;
}

}  // namespace

CLI::Validator Decimal() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Index of the first digit, past a sign if there is one. If it equals the length, the text
        // is empty or a bare sign and is refused.
        const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (digits == text.size() ||
            text.find_first_not_of("0123456789", digits) != std::string::npos) {
          return "must be a decimal whole number";
        }
        // Strips leading zeros, which a conversion that detects the base would read as octal.
        // "-010" has its first nonzero digit at index 2 and becomes "-10"; "000" has none and
        // becomes "0".
        const std::size_t first = text.find_first_not_of('0', digits);
        text = text.substr(0, digits) + (first == std::string::npos ? "0" : text.substr(first));
        return {};
      },
      "");
}

CLI::Validator FileName() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        return text.empty() ? "needs a file name" : std::string();
      },
      "");
}

CLI::Validator AtLeast(std::int64_t minimum) {
  return CLI::Validator(
      [minimum](const std::string& text) -> std::string {
        std::int64_t value = 0;
        const std::errc error = ReadWhole(text, value);
        if (error == std::errc::result_out_of_range) return "the number is out of range";
        // Text that is no number at all passes without a message here; Decimal(), set on the same
        // options, is what judges the form.
        if (error != std::errc() || value >= minimum) return {};
        return "must be at least " + std::to_string(minimum);
      },
      "");
}

CLI::Validator TickMultiple() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        int value = 0;
        // 60 passes and 65 fails, as it leaves a remainder of 5. The upper bound is the largest
        // multiple of 10 within 32767, the limit the replay's own --display-interval has.
        if (ReadWhole(text, value) == std::errc() && value >= 10 && value <= 32760 &&
            value % 10 == 0)
          return {};
        return "must be a multiple of 10 from 10 to 32760";
      },
      "");
}

CLI::Validator SingleNumber() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        float value = 0.0F;
        // from_chars accepts "inf" and "nan", so isfinite is needed as well; "1e99" already fails
        // as out of range for a float.
        if (ReadWhole(text, value) == std::errc() && std::isfinite(value)) return {};
        return "must be a number a single-precision value can hold";
      },
      "");
}

// Ignores the error and returns 0 for a text it cannot read, so call it only on text that
// SingleNumber() has accepted.
float SingleOf(const std::string& text) {
  float value = 0.0F;
  ReadWhole(text, value);
  return value;
}

CLI::Validator ChannelListCheck() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        try {
          // Parsed only for the exception it may throw, whose message becomes the parser's; the
          // command parses the list again to use it.
          ParseChannelList(text);
          return {};
        } catch (const std::invalid_argument& error) {
          return error.what();
        }
      },
      "");
}

std::optional<std::pair<int, int>> PageSizeOf(const std::string& text) {
  const std::size_t by = text.find('x');
  if (by == std::string::npos) return std::nullopt;
  int width = 0;
  int height = 0;
  // Split at the first x: "1000x700" gives 1000 and 700, while "10x20x30" leaves "20x30" for the
  // height, which ReadWhole refuses. An empty side fails the same way.
  if (ReadWhole(text.substr(0, by), width) != std::errc() ||
      ReadWhole(text.substr(by + 1), height) != std::errc()) {
    return std::nullopt;
  }
  if (width < kLeastPageSide || height < kLeastPageSide || width > kMostPageSide ||
      height > kMostPageSide) {
    return std::nullopt;
  }
  return std::pair{width, height};
}

CLI::Validator PageSize() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        if (PageSizeOf(text)) return {};
        return "must be WIDTHxHEIGHT, each from " + std::to_string(kLeastPageSide) + " to " +
               std::to_string(kMostPageSide);
      },
      "");
}

}  // namespace veltrane::app
