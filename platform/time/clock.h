// SPDX-License-Identifier: MIT
// The clock the program reads: time of day, the date and time strings, and a monotonic time for
// waiting. The real clock follows the host; the virtual clock moves only when told (tests, and
// the headless front-end when it has nothing left to deliver).
#pragma once

#include <cstdint>
#include <string>

namespace veltrane::time {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started, monotonic, scaled by the time scale (a scale of 10 makes ten
  // seconds pass per real second).
  virtual double Now() const = 0;
  // Time of day in seconds since midnight (resolution at least 1/18.2 s), scaled as Now().
  virtual double SecondsSinceMidnight() const = 0;
  // "mm-dd-yyyy" and "hh:mm:ss" (24-hour) of the current moment.
  virtual std::string DateText() const = 0;
  virtual std::string TimeText() const = 0;
  // The same of the host's own moment, whatever the time scale: for the names of files the
  // operator finds later (pictures of the screen). A clock of its own gives its own moment.
  virtual std::string HostDateText() const { return DateText(); }
  virtual std::string HostTimeText() const { return TimeText(); }
  // The current moment in ISO 8601 with its offset from UTC, "2027-01-04T10:44:27+01:00", for the
  // run log. A clock of its own (the virtual one) keeps UTC.
  virtual std::string TimestampText() const;
  // Waits until Now() reaches `deadline`, whatever input arrives meanwhile (the real clock sleeps,
  // the virtual clock moves there at once).
  virtual void SleepUntil(double deadline) = 0;
};

class RealClock final : public Clock {
 public:
  explicit RealClock(double time_scale = 1.0);
  double Now() const override;
  double SecondsSinceMidnight() const override;
  std::string DateText() const override;
  std::string TimeText() const override;
  std::string HostDateText() const override;
  std::string HostTimeText() const override;
  std::string TimestampText() const override;
  void SleepUntil(double deadline) override;
  double TimeScale() const { return time_scale_; }

 private:
  double time_scale_;
  double start_;              // host monotonic seconds at construction
  double start_of_day_;       // host time of day at construction
  std::int64_t start_epoch_;  // host calendar seconds at construction
};

// Starts at 1992-06-01 08:00:00 unless told otherwise; moves only by Advance().
class VirtualClock final : public Clock {
 public:
  VirtualClock() = default;
  void Advance(double seconds) { now_ += seconds; }
  // Part of the test clock's face: tests that start a run near midnight set it.
  void SetTimeOfDay(double seconds_since_midnight);
  double Now() const override { return now_; }
  double SecondsSinceMidnight() const override;
  std::string DateText() const override;
  std::string TimeText() const override;
  void SleepUntil(double deadline) override {
    if (deadline > now_) now_ = deadline;
  }

 private:
  double now_ = 0.0;
  double day_start_ = 8 * 3600.0;  // time of day at now_ == 0
};

}  // namespace veltrane::time
