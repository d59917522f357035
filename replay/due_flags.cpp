// SPDX-License-Identifier: MIT
#include "replay/due_flags.h"

#include <cstdint>

namespace veltrane::replay {

// Every clock is a multiple of -1 (whose remainder of the lowest clock the hardware cannot divide
// out).
bool PeriodReached(std::int32_t elapsed, std::int32_t period) {
  return period == -1 || (period != 0 && elapsed % period == 0);
}

void RaiseDueFlags(settings::RunSettings& settings) {
  const std::int32_t elapsed = settings.ElapsedSeconds;
  if (PeriodReached(elapsed, settings.DisplayInterval)) settings.DisplayDue = settings.DisplayOn;
  if (PeriodReached(elapsed, settings.PlotInterval)) settings.PlotDue = settings.PlotOn;
  if (PeriodReached(elapsed, settings.LptInterval)) {
    settings.LptDue = settings.LptOn;
    // Ten printer periods, formed in 32 bits so that a long period cannot overflow.
    if (PeriodReached(elapsed, 10 * static_cast<std::int32_t>(settings.LptInterval))) {
      settings.LptLongDue = settings.LptOn;
    }
  }
}

}  // namespace veltrane::replay
