// SPDX-License-Identifier: MIT
// A record's date and time fields as an ISO 8601 timestamp and as a moment in seconds.
#include "records/record_timestamp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace veltrane::records {
namespace {

// Turns date and time texts into an ISO timestamp and into seconds counted from the start of 1970,
// and checks that the two conversions agree. A text that is no real date or time of day gives an
// empty timestamp and an empty optional, never a corrected value. Valid moments are then converted
// back to text and to calendar parts. The last test sends a series of records through one
// RecordMoments object, whose answers must equal those of the separate calls.
TEST(IsoTimestamp, TakesOnlyRealDatesAndTimesOfDay) {
  const struct {
    std::string date;
    std::string time;
    std::string timestamp;
  } cases[] = {
      {"06-01-1992", "08:00:00", "1992-06-01T08:00:00"},
      {"12-31-1999", "23:59:59", "1999-12-31T23:59:59"},
      {"02-29-1992", "00:00:00", "1992-02-29T00:00:00"},  // a leap year
      {"02-29-1991", "00:00:00", ""},
      {"02-29-1900", "00:00:00", ""},  // no leap year: a century not divisible by 400
      {"13-01-1992", "08:00:00", ""},
      {"00-01-1992", "08:00:00", ""},
      {"06-31-1992", "08:00:00", ""},
      {"06-01-1992", "24:00:00", ""},
      {"06-01-1992", "08:60:00", ""},
      {"06-01-1992", "08:00:60", ""},
      {"06/01/1992", "08:00:00", ""},
      {"6-1-1992  ", "08:00:00", ""},
      {"06-01-1992", "8:00:00 ", ""},
      {"06-01-1992", "08:00", ""},
      {"06-01-1992", "0/:00:00", ""},  // the bytes just below '0' and above '9'
      {"06-01-1992", "08:0::00", ""},
      {"06-01-1992", "08:00:0\xb9", ""},  // a digit with its top bit set
      {"06-01-1992", "\2608:00:00", ""},  // the same, \260 being '0' | 0x80
      {"06-01-1992", "08-00-00", ""},
      {std::string(10, '\0'), std::string(8, '\0'), ""},
      {"          ", "        ", ""},
      {"+6-01-1992", "08:00:00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date + " " + c.time);
    EXPECT_EQ(IsoTimestamp(c.date, c.time), c.timestamp);
    // Both functions must accept and refuse the same texts, so the expected timestamp also decides
    // whether there is a moment.
    EXPECT_EQ(RecordMoment(c.date, c.time).has_value(), !c.timestamp.empty());
  }
}

TEST(RecordMoment, CountsSecondsOnTheCalendarAndReadsBackAsTheSameText) {
  const struct {
    std::string date;
    std::string time;
    // Negative before 1970: -1 is the last second of 1969. The case in 1900 lies below the range
    // of a signed 32-bit integer.
    CivilSeconds moment;
  } cases[] = {
      {"01-01-1970", "00:00:00", 0},           {"12-31-1969", "23:59:59", -1},
      {"06-01-1992", "08:00:00", 707385600},   {"02-29-2000", "12:00:00", 951825600},
      {"03-01-1900", "00:00:01", -2203891199},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date + " " + c.time);
    ASSERT_EQ(RecordMoment(c.date, c.time), c.moment);
    EXPECT_EQ(IsoTimestamp(c.moment), IsoTimestamp(c.date, c.time));
    // Splitting a moment into parts and joining them must lose nothing, for negative moments too.
    EXPECT_EQ(MomentOf(PartsOf(c.moment)), c.moment);
  }
  // One minute before midnight to midnight is 60 seconds, although the date changes in between.
  EXPECT_EQ(*RecordMoment("06-02-1992", "00:00:00") - *RecordMoment("06-01-1992", "23:59:00"), 60);
}

TEST(RecordMoments, GiveRecordMomentForRecordsInTurnWhetherTheyShareADateOrNot) {
  // The order matters: a bad time or a bad date stands between good records of the same day, and a
  // later day is followed by an earlier one. Nothing kept from one record may spoil the next.
  const std::pair<std::string, std::string> records[] = {
      {"06-01-1992", "08:00:00"}, {"06-01-1992", "08:01:00"}, {"06-01-1992", "24:00:00"},
      {"06-01-1992", "08:02:00"}, {"06-31-1992", "08:03:00"}, {"06-01-1992", "08:04:00"},
      {"          ", "08:05:00"}, {"06-02-1992", "00:00:00"}, {"06-01-1992", "23:59:00"},
      {"02-29-1991", "00:00:00"}, {"02-29-1992", "00:00:00"},
  };
  // One object serves the whole list, so whatever it keeps between calls is put to the test.
  RecordMoments moments;
  for (const auto& [date, time] : records) {
    SCOPED_TRACE(::testing::Message() << date << ' ' << time);
    EXPECT_EQ(moments.Of(date, time), RecordMoment(date, time));
  }
}

}  // namespace
}  // namespace veltrane::records
