// A record's date ("mm-dd-yyyy") and time ("hh:mm:ss") as one moment: the rig's local time, no
// zone, counted in seconds on the proleptic Gregorian calendar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::app {

// Seconds since 1970-01-01 00:00:00 of the same calendar, with no zone applied.
using CivilSeconds = std::int64_t;

// The moment, or none when the fields are no real date and time (a blank or damaged record).
std::optional<CivilSeconds> RecordMoment(std::string_view date, std::string_view time);

// "yyyy-mm-ddThh:mm:ss".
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

}  // namespace veltrane::app
