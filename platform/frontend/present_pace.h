// SPDX-License-Identifier: MIT
// How often a front-end draws: at most a number of times a real second, whatever the program asks.
// A present that comes too soon is held, and drawn when its time comes by the front-end's wait,
// or by the next present after it; the program never waits on the drawing.
#pragma once

namespace veltrane::frontend {

inline constexpr double kPresentsPerSecond = 60.0;

// Times are real seconds from any fixed origin (see RealSeconds).
class PresentPace {
 public:
  explicit PresentPace(double per_second = kPresentsPerSecond) : period_(1.0 / per_second) {}

  // Asked by a present at `now`: true when it may draw now; otherwise it is held.
  bool MayDraw(double now);
  // The drawing happened at `now`; nothing is held any more.
  void Drawn(double now);
  bool Held() const { return held_; }
  // Seconds from `now` until a held drawing is due (0 when due), or a negative value when none is
  // held.
  double SecondsToHeld(double now) const;

 private:
  double period_;
  double next_ = 0.0;  // the earliest time of the next drawing
  bool held_ = false;
};

// Monotonic real seconds, unaffected by the program's time scale.
double RealSeconds();

}  // namespace veltrane::frontend
