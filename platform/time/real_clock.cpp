// SPDX-License-Identifier: MIT
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/time/clock.h"

namespace veltrane::time {

namespace {

// Runs the program's time from the host's, faster or slower by a scale. The constructor records
// the monotonic time, the calendar second and the time of day once; Now scales the monotonic time
// passed since then, and the scaled date, time and timestamp add Now to those starts. Setting the
// host's calendar clock later therefore does not move them. HostDateText and HostTimeText instead
// read the calendar afresh at each call.
double MonotonicSeconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

std::tm LocalTime(std::int64_t epoch_seconds) {
  const auto seconds = static_cast<std::time_t>(epoch_seconds);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

// The pattern must take exactly three ints, as nothing checks it against the arguments.
std::string Format(const char* pattern, int a, int b, int c) {
  char text[40];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

std::string DateOf(std::int64_t epoch_seconds) {
  const std::tm local = LocalTime(epoch_seconds);
  return Format("%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

std::string TimeOf(std::int64_t epoch_seconds) {
  const std::tm local = LocalTime(epoch_seconds);
  return Format("%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
}

std::int64_t HostEpochSeconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace

RealClock::RealClock(double time_scale)
    : time_scale_(time_scale), start_(MonotonicSeconds()), start_of_day_(0.0), start_epoch_(0) {
  const auto now = std::chrono::system_clock::now();
  start_epoch_ = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  const std::tm local = LocalTime(start_epoch_);
  // The part of a second that the whole epoch count drops, kept so that the time of day starts
  // exactly: 08:30:15.25 gives 30615.25.
  const double fraction = std::chrono::duration<double>(now.time_since_epoch()).count() -
                          static_cast<double>(start_epoch_);
  start_of_day_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

void RealClock::SleepUntil(double deadline) {
  // The deadline is in scaled seconds, the sleep in real ones: at a scale of 10, a deadline 30
  // seconds ahead sleeps 3. One already past returns at once.
  const double remaining = (deadline - Now()) / time_scale_;
  if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

double RealClock::Now() const { return (MonotonicSeconds() - start_) * time_scale_; }

// Wraps at midnight: started at 86390, the clock reads 10 after 20 scaled seconds.
double RealClock::SecondsSinceMidnight() const { return std::fmod(start_of_day_ + Now(), 86400.0); }

std::string RealClock::DateText() const {
  return DateOf(start_epoch_ + static_cast<std::int64_t>(Now()));
}

std::string RealClock::TimeText() const {
  return TimeOf(start_epoch_ + static_cast<std::int64_t>(Now()));
}

std::string RealClock::TimestampText() const {
  const std::tm local = LocalTime(start_epoch_ + static_cast<std::int64_t>(Now()));
  const long offset = local.tm_gmtoff / 60;
  // The sign is printed on its own, so the division works on a positive count: -210 minutes gives
  // 210, then "-03:30".
  const long minutes = offset < 0 ? -offset : offset;
  // Room for any int the fields could hold, so the compiler sees no truncation.
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

std::string RealClock::HostDateText() const { return DateOf(HostEpochSeconds()); }

std::string RealClock::HostTimeText() const { return TimeOf(HostEpochSeconds()); }

}  // namespace veltrane::time
