#include "app/data_tool/cli_checks.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/data_tool/channel_list.h"

namespace veltrane::app {

namespace {

// The number `text` holds whole, or an error.
template <typename Number>
std::errc ReadWhole(const std::string& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
  return error;
}

}  // namespace

CLI::Validator AtLeast(std::int64_t minimum) {
  return CLI::Validator(
      [minimum](const std::string& text) -> std::string {
        std::int64_t value = 0;
        const std::errc error = ReadWhole(text, value);
        if (error == std::errc::result_out_of_range) return "the number is out of range";
        if (error != std::errc() || value >= minimum) return {};
        return "must be at least " + std::to_string(minimum);
      },
      "");
}

CLI::Validator TickMultiple() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        int value = 0;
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
        if (ReadWhole(text, value) == std::errc() && std::isfinite(value)) return {};
        return "must be a number a single-precision value can hold";
      },
      "");
}

float SingleOf(const std::string& text) {
  float value = 0.0F;
  ReadWhole(text, value);
  return value;
}

CLI::Validator ChannelListCheck() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        try {
          ParseChannelList(text);
          return {};
        } catch (const std::invalid_argument& error) {
          return error.what();
        }
      },
      "");
}

}  // namespace veltrane::app
