// A record's date and time as a moment, and back as ISO 8601.
#include "app/data_tool/record_timestamp.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrane::app {
namespace {

// Each case goes both ways: RecordMoment reads the month-day-year date and the time, then
// IsoTimestamp prints that moment year first, so an error in either half shows. The cases include
// leap days in 1992 and 2000 and moments before 1970.
TEST(RecordTimestamp, SoundFieldsGiveTheirMomentAndItsIsoText) {
  const struct {
    std::string date;
    std::string time;
    std::string iso;
  } cases[] = {
      {"01-01-1970", "00:00:00", "1970-01-01T00:00:00"},
      {"06-01-1992", "08:00:00", "1992-06-01T08:00:00"},
      {"02-29-1992", "23:59:59", "1992-02-29T23:59:59"},
      {"02-29-2000", "12:00:00", "2000-02-29T12:00:00"},
      {"12-31-1969", "23:59:59", "1969-12-31T23:59:59"},
      {"03-01-1900", "00:00:01", "1900-03-01T00:00:01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date + " " + c.time);
    const auto moment = RecordMoment(c.date, c.time);
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(IsoTimestamp(*moment), c.iso);
  }
  // Moments count seconds and run on across midnight: 23:59:00 to 00:00:00 on the next day is 60.
  EXPECT_EQ(*RecordMoment("06-02-1992", "00:00:00") - *RecordMoment("06-01-1992", "23:59:00"), 60);
}

// One wrong field is enough to give no moment: a day its month lacks, hour 24, another separator,
// a missing leading zero, or fields of NULs or blanks.
TEST(RecordTimestamp, FieldsThatAreNoDateAndTimeGiveNone) {
  const struct {
    std::string date;
    std::string time;
  } cases[] = {
      {std::string(10, '\0'), std::string(8, '\0')},
      {"          ", "        "},
      {"02-29-1900", "08:00:00"},  // not a leap year
      {"13-01-1992", "08:00:00"},
      {"00-10-1992", "08:00:00"},
      {"04-31-1992", "08:00:00"},
      {"06-01-1992", "24:00:00"},
      {"06-01-1992", "08:60:00"},
      {"06-01-1992", "08:00:60"},
      {"06/01/1992", "08:00:00"},
      {"06-01-1992", "08.00.00"},
      {"6-1-1992", "08:00:00"},
      {"06-01-19x2", "08:00:00"},
      {"06-01-1992", " 8:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date + " " + c.time);
    EXPECT_FALSE(RecordMoment(c.date, c.time).has_value());
  }
}

}  // namespace
}  // namespace veltrane::app
