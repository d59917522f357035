// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdio>

#include "platform/time/clock.h"

namespace veltrane::time {

namespace {

// Derives the virtual date and time from one sum, day_start_ + now_: its whole days pick the date,
// the remainder the time of day. The default TimestampText is here too, built from whatever
// DateText and TimeText the clock provides.
constexpr double kDay = 86400.0;

// Day 0 of the virtual calendar is 06-01-1992; the days after it run through a plain calendar.
std::string VirtualDate(long day) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 1992;
  int month = 6;
  int date = 1 + static_cast<int>(day);
  auto days_in = [&](int m) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kMonthDays[m - 1] + (m == 2 && leap ? 1 : 0);
  };
  // Day 30 starts as June 31, loses June's 30 days and becomes 07-01-1992.
  while (date > days_in(month)) {
    date -= days_in(month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, date, year);
  return text;
}

}  // namespace

// "mm-dd-yyyy" and "hh:mm:ss" as ISO 8601, in UTC.
std::string Clock::TimestampText() const {
  const std::string date = DateText();
  // The cuts rely on DateText's fixed "mm-dd-yyyy" places.
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + "T" + TimeText() +
         "+00:00";
}

void VirtualClock::SetTimeOfDay(double seconds_since_midnight) {
  // Taking now_ off makes the sum equal the given time at this moment, while Now() itself does not
  // jump.
  day_start_ = seconds_since_midnight - now_;
}

double VirtualClock::SecondsSinceMidnight() const {
  const double of_day = std::fmod(day_start_ + now_, kDay);
  // fmod keeps the sign of the sum, so -10 becomes 86390.
  return of_day < 0 ? of_day + kDay : of_day;
}

std::string VirtualClock::DateText() const {
  return VirtualDate(static_cast<long>(std::floor((day_start_ + now_) / kDay)));
}

std::string VirtualClock::TimeText() const {
  const auto seconds = static_cast<int>(SecondsSinceMidnight());
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

}  // namespace veltrane::time
