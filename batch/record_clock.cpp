// SPDX-License-Identifier: MIT
#include "batch/record_clock.h"

#include <cctype>

namespace veltrane::batch {

namespace {

// Two digits at `at` of `text`, or -1.
int TwoDigits(const std::string& text, std::size_t at) {
  // Text too short counts as no digits: at 3 of "8:05" the end would be 5, past its 4 characters.
  if (at + 2 > text.size()) return -1;
  // isdigit is undefined for negative values, which a plain char may hold.
  const auto tens = static_cast<unsigned char>(text[at]);
  const auto units = static_cast<unsigned char>(text[at + 1]);
  if (std::isdigit(tens) == 0 || std::isdigit(units) == 0) return -1;
  return (tens - '0') * 10 + (units - '0');
}

}  // namespace

void RecordClock::Show(std::string_view date, std::string_view time, std::int32_t elapsed_seconds) {
  // Copied, so the clock does not depend on the caller's buffer afterwards.
  date_.assign(date);
  time_.assign(time);
  now_ = elapsed_seconds;
}

double RecordClock::SecondsSinceMidnight() const {
  const int hours = TwoDigits(time_, 0);
  const int minutes = TwoDigits(time_, 3);
  const int seconds = TwoDigits(time_, 6);
  // Seconds found at 6 prove at least eight characters, so the colons are looked at last.
  // "01:02:03" gives 3600 + 120 + 3 = 3723.
  if (hours < 0 || minutes < 0 || seconds < 0 || time_[2] != ':' || time_[5] != ':') return 0.0;
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

}  // namespace veltrane::batch
