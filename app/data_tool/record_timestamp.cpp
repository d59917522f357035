/*
 * Checks a record's date and time fields completely, then copies their digits into ISO order.
 * WriteIsoTimestamp does this in the caller's buffer and IsoTimestamp wraps it in a string. The
 * helpers index without bounds checks, so the length tests in WriteIsoTimestamp must run before
 * them.
 */
#include "app/data_tool/record_timestamp.h"

#include <chrono>
#include <cstring>

namespace veltrane::app {

namespace {

// The number of `digits` decimal digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t digits) {
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool Separated(std::string_view text, char separator) {
  return text[2] == separator && text[5] == separator;
}

bool RealDate(std::string_view date) {
  const int month = Digits(date, 0, 2);
  const int day = Digits(date, 3, 2);
  const int year = Digits(date, 6, 4);
  if (month < 0 || day < 0 || year < 0) return false;
  // The calendar check knows month lengths and leap years: 02-29-1992 passes, 02-29-1993 fails.
  return std::chrono::year_month_day(std::chrono::year(year),
                                     std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day)))
      .ok();
}

bool RealTimeOfDay(std::string_view time) {
  const int hour = Digits(time, 0, 2);
  const int minute = Digits(time, 3, 2);
  const int second = Digits(time, 6, 2);
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

}  // namespace

bool WriteIsoTimestamp(std::string_view date, std::string_view time, char* out) {
  if (date.size() != 10 || time.size() != 8 || !Separated(date, '-') || !Separated(time, ':') ||
      !RealDate(date) || !RealTimeOfDay(time)) {
    return false;
  }
  // The year moves to the front, so 06-01-1992 and 08:00:00 become 1992-06-01T08:00:00; no
  // terminating NUL is added.
  std::memcpy(out, date.data() + 6, 4);
  out[4] = '-';
  std::memcpy(out + 5, date.data(), 2);
  out[7] = '-';
  std::memcpy(out + 8, date.data() + 3, 2);
  out[10] = 'T';
  std::memcpy(out + 11, time.data(), 8);
  return true;
}

std::string IsoTimestamp(std::string_view date, std::string_view time) {
  // Sized beforehand because the writer fills existing characters and cannot grow the string.
  std::string text(kIsoTimestampLength, '\0');
  if (!WriteIsoTimestamp(date, time, text.data())) return {};
  return text;
}

}  // namespace veltrane::app
