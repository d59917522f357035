// SPDX-License-Identifier: MIT
#include "records/record_timestamp.h"

#include <cstdio>
#include <cstring>

namespace veltrane::records {

namespace {

// Checks a record's date and time fields, turns them into seconds since 1970 or ISO text, and
// turns seconds back into calendar parts. Text goes through DayOf and SecondsOfDay, whose results
// RecordMoment adds; the ISO writer uses that only as its validity test and then copies the
// characters. Day counts work in 400-year eras of 146097 days, with years starting in March so
// that a leap day falls last.
constexpr CivilSeconds kSecondsPerDay = 86400;

// The number at `text[at..at+width)`, or -1 when any of its characters is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t width) {
  if (at + width > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly, so callers must have it within 1 to 12.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (Howard Hinnant's days_from_civil).
CivilSeconds DaysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are moved down first: year -1 belongs to era
  // -1, not 0.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  // Days since March 1: March maps to month 0 and day 0, January to month 10, whose first day is
  // 306.
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so that date gives 0.
  return CivilSeconds{era} * 146097 + day_of_era - 719468;
}

}  // namespace

bool WriteIsoTimestamp(std::string_view date, std::string_view time, char* out) {
  // Checked before the first byte is written, so a refusal leaves the buffer alone. No terminating
  // NUL is added on success.
  if (!RecordMoment(date, time)) return false;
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
  std::string text(kIsoTimestampLength, '\0');
  if (!WriteIsoTimestamp(date, time, text.data())) return {};
  return text;
}

namespace {

// The first second of a date field's day.
std::optional<CivilSeconds> DayOf(std::string_view date) {
  if (date.size() != 10 || date[2] != '-' || date[5] != '-') return std::nullopt;
  const int month = Digits(date, 0, 2);
  const int day = Digits(date, 3, 2);
  const int year = Digits(date, 6, 4);
  // A field with a non-digit arrives as -1 and fails here. The month is tested before DaysInMonth
  // uses it as an index.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return std::nullopt;
  }
  return DaysFromCivil(year, month, day) * kSecondsPerDay;
}

}  // namespace

CivilSeconds SecondsOfDay(std::string_view time) {
  if (time.size() != 8 || time[2] != ':' || time[5] != ':') return -1;
  // A byte that is no digit gives more than 9: one below '0' wraps round.
  const auto digit = [time](std::size_t at) {
    // The cast back to unsigned char makes one comparison enough: '/' gives 255 and ':' gives 10.
    return static_cast<unsigned char>(static_cast<unsigned char>(time[at]) - '0');
  };
  const unsigned char digits[] = {digit(0), digit(1), digit(3), digit(4), digit(6), digit(7)};
  for (const unsigned char each : digits) {
    if (each > 9) return -1;
  }
  const int hour = digits[0] * 10 + digits[1];
  const int minute = digits[2] * 10 + digits[3];
  const int second = digits[4] * 10 + digits[5];
  if (hour > 23 || minute > 59 || second > 59) return -1;
  return CivilSeconds{hour} * 3600 + CivilSeconds{minute} * 60 + second;
}

std::optional<CivilSeconds> RecordMoment(std::string_view date, std::string_view time) {
  const std::optional<CivilSeconds> day = DayOf(date);
  if (!day) return std::nullopt;
  const CivilSeconds seconds = SecondsOfDay(time);
  if (seconds < 0) return std::nullopt;
  return *day + seconds;
}

bool RecordMoments::TakeDate(std::string_view date) {
  const std::optional<CivilSeconds> day = DayOf(date);
  if (!day) return false;
  // Text and day change together, and only after the date has passed, so a bad date leaves the
  // last good pair in use.
  date_.assign(date);
  day_ = *day;
  return true;
}

CivilSeconds MomentOf(const CivilParts& p) {
  return DaysFromCivil(p.year, p.month, p.day) * kSecondsPerDay + CivilSeconds{p.hour} * 3600 +
         CivilSeconds{p.minute} * 60 + p.second;
}

CivilParts PartsOf(CivilSeconds moment) {
  CivilSeconds days = moment / kSecondsPerDay;
  CivilSeconds seconds = moment % kSecondsPerDay;
  // Remainders of negative moments are negative; borrowing a day fixes that: -1 becomes day -1,
  // second 86399, or 1969-12-31 23:59:59.
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --days;
  }
  // civil_from_days, the inverse of DaysFromCivil.
  const CivilSeconds z = days + 719468;
  const CivilSeconds era = (z >= 0 ? z : z - 146096) / 146097;
  const auto day_of_era = static_cast<int>(z - era * 146097);
  // The corrections take out leap days before dividing by 365: day 1460, the leap day ending year
  // 3, gives 1459 / 365 = 3, where plain division would give 4.
  const int year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int shifted_month = (5 * day_of_year + 2) / 153;
  CivilParts parts;
  parts.day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  parts.month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  // January and February close the March-based year, so they belong to the next calendar year.
  parts.year = static_cast<int>(year_of_era + era * 400) + (parts.month <= 2 ? 1 : 0);
  parts.hour = static_cast<int>(seconds / 3600);
  parts.minute = static_cast<int>(seconds / 60 % 60);
  parts.second = static_cast<int>(seconds % 60);
  return parts;
}

std::string IsoTimestamp(CivilSeconds moment) {
  const CivilParts p = PartsOf(moment);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return text;
}

}  // namespace veltrane::records
