// SPDX-License-Identifier: MIT
// The periodic tick: armed with a period of whole seconds, enabled and disabled. A tick that falls
// due only sets a pending mark; the program runs its handler at its own step points, once per mark,
// never nested. Marks do not count: several due ticks before the handler runs leave one mark.
#pragma once

#include "platform/time/clock.h"

namespace veltrane::time {

class PeriodicTick {
 public:
  explicit PeriodicTick(const Clock& clock) : clock_(clock) {}

  // Period 1..86400 seconds; throws std::invalid_argument outside. Arming does not enable.
  void Arm(int period_seconds);
  void Enable();   // ticks fall due every period from now on
  void Disable();  // no more ticks; a pending mark is withdrawn
  bool Enabled() const { return enabled_; }

  // Looks at the clock: sets the mark when one or more periods have passed since the last due
  // time. Returns whether a mark is pending.
  bool Poll();
  // Takes the pending mark (after Poll): true once per mark.
  bool TakeMark();
  // Clock time of the next due tick (for a front-end's wait), or a negative value when disabled.
  double NextDue() const;

 private:
  const Clock& clock_;
  int period_ = 10;
  bool armed_ = false;
  bool enabled_ = false;
  bool marked_ = false;
  double next_due_ = 0.0;
};

}  // namespace veltrane::time
