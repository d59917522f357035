// SPDX-License-Identifier: MIT
// The moment a record was made: as ISO 8601 text, what pandas, gnuplot and HDF5 readers parse, and
// as a count of seconds for a time axis. The rig's local time, no zone: its clock kept none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::records {

// "yyyy-mm-ddThh:mm:ss" from a record's date field "mm-dd-yyyy" and time field "hh:mm:ss"; empty
// when either is not a real date or time of day (a field of blanks or NUL bytes, the 13th month,
// February 30, 24:00:00).
std::string IsoTimestamp(std::string_view date, std::string_view time);

inline constexpr std::size_t kIsoTimestampLength = 19;
// The same into `out` (kIsoTimestampLength bytes), for writers of many rows; false, `out`
// untouched, where IsoTimestamp is empty.
bool WriteIsoTimestamp(std::string_view date, std::string_view time, char* out);

// Seconds since 1970-01-01 00:00:00 on the proleptic Gregorian calendar, no zone applied.
using CivilSeconds = std::int64_t;

// The moment of the fields, or none where IsoTimestamp is empty.
std::optional<CivilSeconds> RecordMoment(std::string_view date, std::string_view time);

// The seconds since midnight of a time field "hh:mm:ss", or -1 where it is not a time of day.
CivilSeconds SecondsOfDay(std::string_view time);

// RecordMoment for records read one after another: most records share the date of the record
// before, whose day is then not worked out again. The same results as RecordMoment. Inline, and
// no optional passed between the steps, because it is on every record's path.
class RecordMoments {
 public:
  std::optional<CivilSeconds> Of(std::string_view date, std::string_view time) {
    if (date != date_ && !TakeDate(date)) return std::nullopt;
    const CivilSeconds seconds = SecondsOfDay(time);
    if (seconds < 0) return std::nullopt;
    return day_ + seconds;
  }

 private:
  // Takes a date unlike the last one; false where it is not a real date.
  bool TakeDate(std::string_view date);

  std::string date_;  // the last date that was a real one, and its first second
  CivilSeconds day_ = 0;
};

// "yyyy-mm-ddThh:mm:ss" of a moment.
std::string IsoTimestamp(CivilSeconds moment);

// The calendar day of a moment and its time of day, for axis labels.
struct CivilParts {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
CivilParts PartsOf(CivilSeconds moment);
// The moment of a calendar day and time of day (the fields as PartsOf gives them).
CivilSeconds MomentOf(const CivilParts& parts);

}  // namespace veltrane::records
