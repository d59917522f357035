// SPDX-License-Identifier: MIT
#include "platform/time/periodic_tick.h"

#include <cmath>
#include <stdexcept>

namespace veltrane::time {

void PeriodicTick::Arm(int period_seconds) {
  if (period_seconds < 1 || period_seconds > 86400) {
    throw std::invalid_argument("tick period must be 1 to 86400 seconds");
  }
  period_ = period_seconds;
  armed_ = true;
  next_due_ = clock_.Now() + period_;
}

void PeriodicTick::Enable() {
  // A second Enable while running returns here, so it does not push the next due time back.
  if (!armed_ || enabled_) return;
  enabled_ = true;
  next_due_ = clock_.Now() + period_;
}

void PeriodicTick::Disable() {
  enabled_ = false;
  marked_ = false;
}

bool PeriodicTick::Poll() {
  if (!enabled_) return false;
  const double now = clock_.Now();
  if (now >= next_due_) {
    marked_ = true;
    // Ticks missed while the program could not look leave one mark; the grid stays on the period.
    const double missed = std::floor((now - next_due_) / period_);
    // With a period of 10, a due time of 100 and the clock at 125, missed is 2 and the next due
    // time becomes 130.
    next_due_ += (missed + 1) * period_;
  }
  return marked_;
}

bool PeriodicTick::TakeMark() {
  const bool was = marked_;
  marked_ = false;
  return was;
}

double PeriodicTick::NextDue() const { return enabled_ ? next_due_ : -1.0; }

}  // namespace veltrane::time
