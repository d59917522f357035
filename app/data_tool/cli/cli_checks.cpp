// SPDX-License-Identifier: MIT
#include "app/data_tool/cli/cli_checks.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/data_tool/channel_list.h"
#include "board/rig/rig_constants.h"
#include "tables/channel_stats.h"

namespace veltrane::app::cli {

namespace {

// The number `text` holds whole, or an error.
template <typename Number>
std::errc ReadWhole(const std::string& text, Number& value) {
  // from_chars skips no blanks, takes no plus sign and ignores the locale. It stops at the first
  // character that does not fit: "12x" gives 12 without an error, with `end` at the x.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over makes the whole a failure, though `value` has been set by then. A number out of
  // range keeps its own error, which AtLeast tells apart.
  if (error == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
  return error;
}

}  // namespace

// The lambda takes the text by reference, so under transform() its rewriting reaches the
// validators after it and the conversion. An empty return means the text is accepted, here as in
// the other checks.
CLI::Validator Decimal() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Where the digits begin: 1 after a sign, otherwise 0. If that is also the end of the
        // text, it was empty or a bare sign.
        const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (digits == text.size() ||
            text.find_first_not_of("0123456789", digits) != std::string::npos) {
          return "must be a decimal whole number";
        }
        // "-007" has its first other digit at 3 and becomes "-7"; "000" has none and becomes "0"
        // rather than an empty text.
        const std::size_t first = text.find_first_not_of('0', digits);
        text = text.substr(0, digits) + (first == std::string::npos ? "0" : text.substr(first));
        return {};
      },
      "");
}

CLI::Validator RigConstantsCheck() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        // The parsed constants are dropped; the call is made for its exception, whose message
        // becomes the usage error.
        try {
          board::ParseRigConstants(text);
          return {};
        } catch (const std::invalid_argument& error) {
          return error.what();
        }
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
        // Has to come before the next line, which lets other read errors through:
        // 99999999999999999999 would otherwise pass this check.
        if (error == std::errc::result_out_of_range) return "the number is out of range";
        if (error != std::errc() || value >= minimum) return {};
        return "must be at least " + std::to_string(minimum);
      },
      "");
}

CLI::Validator TickMultiple() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        // Text that is no whole number gets the same message as a wrong one: "20s", 15 and 32770
        // are all refused.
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
        // from_chars also reads "inf" and "nan", hence the test for a finite value; 1e39 already
        // fails as out of range.
        float value = 0.0F;
        if (ReadWhole(text, value) == std::errc() && std::isfinite(value)) return {};
        return "must be a number a single-precision value can hold";
      },
      "");
}

float SingleOf(const std::string& text) {
  // The error is dropped, so the text must have passed SingleNumber() first: "abc" would give 0
  // and "1.5x" would give 1.5.
  float value = 0.0F;
  ReadWhole(text, value);
  return value;
}

namespace {

// The record fields ("mm-dd-yyyy", "hh:mm:ss") of an ISO 8601 text, and the seconds its last
// given part spans; none for text of another form.
std::optional<std::pair<std::string, std::string>> RecordFieldsOf(const std::string& text,
                                                                  std::int64_t& span) {
  // Tests its own bounds, so it may be asked about places beyond the end of the text.
  const auto digits = [&](std::size_t at, std::size_t count) {
    if (at + count > text.size()) return false;
    for (std::size_t i = at; i < at + count; ++i) {
      if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) return false;
    }
    return true;
  };
  // The order of the tests matters: the length is known to be at least 10 before text[4] and
  // text[7] are read. Only the form is checked, so "1992-13-40" passes here and is left to
  // RecordMoment.
  if (!digits(0, 4) || text.size() < 10 || text[4] != '-' || !digits(5, 2) || text[7] != '-' ||
      !digits(8, 2)) {
    return std::nullopt;
  }
  // "1992-06-01" becomes "06-01-1992", the order of a record's date.
  const std::string date = text.substr(5, 2) + "-" + text.substr(8, 2) + "-" + text.substr(0, 4);
  if (text.size() == 10) {
    span = 86400;
    return std::pair{date, std::string("00:00:00")};
  }
  // The text is longer than 10 by now, so text[10] exists; text[13] is read only once the length
  // is known to be at least 16.
  if ((text[10] != 'T' && text[10] != ' ') || !digits(11, 2) || text.size() < 16 ||
      text[13] != ':' || !digits(14, 2)) {
    return std::nullopt;
  }
  if (text.size() == 16) {
    span = 60;
    return std::pair{date, text.substr(11, 5) + ":00"};
  }
  // Only the full length of 19 is left, so a trailing "Z", an offset or a fraction of a second is
  // refused.
  if (text.size() != 19 || text[16] != ':' || !digits(17, 2)) return std::nullopt;
  span = 1;
  return std::pair{date, text.substr(11, 8)};
}

}  // namespace

std::pair<records::CivilSeconds, records::CivilSeconds> IsoSpanOf(const std::string& text) {
  std::int64_t span = 0;
  const auto fields = RecordFieldsOf(text, span);
  const auto start = fields ? records::RecordMoment(fields->first, fields->second) : std::nullopt;
  if (!start) throw std::invalid_argument("not an ISO 8601 date and time");
  // Both ends belong to the span, hence the minus one: "1992-06-01T08:30" with a span of 60 runs
  // from 08:30:00 to 08:30:59.
  return {*start, *start + span - 1};
}

CLI::Validator IsoTime() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        try {
          IsoSpanOf(text);
          return {};
        } catch (const std::invalid_argument&) {
          return "must be a date and time as 1992-06-01, 1992-06-01T08:30 or 1992-06-01T08:30:15";
        }
      },
      "");
}

CLI::Validator Period() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        if (tables::StatsPeriodOf(text)) return {};
        return "must be a period as 15s, 30min, 1h, 2d or a number of seconds";
      },
      "");
}

CLI::Validator ChannelListCheck() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        // Only the form of the list is settled here: an unknown short name passes, since no
        // constants file is read.
        try {
          ParseChannelList(text);
          return {};
        } catch (const std::invalid_argument& error) {
          return error.what();
        }
      },
      "");
}

std::optional<std::pair<int, int>> PageSizeOf(const std::string& text) {
  // Splits at the first x, a small one. In "800x600x2" the height text is "600x2", which ReadWhole
  // refuses.
  const std::size_t by = text.find('x');
  if (by == std::string::npos) return std::nullopt;
  int width = 0;
  int height = 0;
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
        // Uses the function that later yields the sides, so check and use cannot disagree on what
        // a page size is.
        if (PageSizeOf(text)) return {};
        return "must be WIDTHxHEIGHT, each from " + std::to_string(kLeastPageSide) + " to " +
               std::to_string(kMostPageSide);
      },
      "");
}

}  // namespace veltrane::app::cli
