// SPDX-License-Identifier: MIT
#include "platform/frontend/present_pace.h"

#include <algorithm>
#include <chrono>

namespace veltrane::frontend {

// Spaces drawings at least one period apart: a refused MayDraw leaves a drawing held,
// SecondsToHeld times the wait for it, and Drawn must follow each drawing to start the next
// period.
bool PresentPace::MayDraw(double now) {
  if (now >= next_) return true;
  held_ = true;
  return false;
}

void PresentPace::Drawn(double now) {
  next_ = now + period_;
  held_ = false;
}

double PresentPace::SecondsToHeld(double now) const {
  if (!held_) return -1.0;
  return std::max(next_ - now, 0.0);
}

double RealSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace veltrane::frontend
