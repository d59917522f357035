// SPDX-License-Identifier: MIT
// The clock of a batch replay: it tells the date and time of the record replayed last, so that a
// chart's summary shows when its record was made rather than when the replay ran.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/time/clock.h"

namespace veltrane::batch {

class RecordClock final : public time::Clock {
 public:
  // Before any record: the virtual clock's start, 06-01-1992 08:00:00 at run clock 0.
  RecordClock() = default;

  // The record's date and time fields as they are (a NUL byte left as it is) and its run clock.
  void Show(std::string_view date, std::string_view time, std::int32_t elapsed_seconds);

  // The run clock of the record.
  double Now() const override { return now_; }
  // The record's hh:mm:ss; 0 when the field is no time.
  double SecondsSinceMidnight() const override;
  std::string DateText() const override { return date_; }
  std::string TimeText() const override { return time_; }
  // A replay never waits.
  void SleepUntil(double) override {}

 private:
  std::string date_ = "06-01-1992";
  std::string time_ = "08:00:00";
  double now_ = 0.0;
};

}  // namespace veltrane::batch
