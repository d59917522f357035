#include "replay/due_flags.h"

#include <cstdint>

namespace veltrane::replay {

namespace {

// Remainder with the sign of the dividend; the period widened to 32 bits, so -60 acts as 60. Every
// clock is a multiple of -1 (whose remainder of the lowest clock the hardware cannot divide out).
bool IsDue(std::int32_t elapsed, std::int32_t period) {
  return period == -1 || (period != 0 && elapsed % period == 0);
}

}  // namespace

void RaiseDueFlags(settings::RunSettings& settings) {
  const std::int32_t elapsed = settings.ElapsedSeconds;
  if (IsDue(elapsed, settings.DisplayInterval)) settings.DisplayDue = settings.DisplayOn;
  if (IsDue(elapsed, settings.PlotInterval)) settings.PlotDue = settings.PlotOn;
  if (IsDue(elapsed, settings.LptInterval)) {
    settings.LptDue = settings.LptOn;
    // Ten printer periods, formed in 32 bits so that a long period cannot overflow.
    if (IsDue(elapsed, 10 * static_cast<std::int32_t>(settings.LptInterval))) {
      settings.LptLongDue = settings.LptOn;
    }
  }
}

}  // namespace veltrane::replay
