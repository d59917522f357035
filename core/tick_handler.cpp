#include "core/tick_handler.h"

#include <cstdint>

namespace veltrane::core {

namespace {

constexpr std::int32_t kTickSeconds = 10;

// Remainder with the sign of the dividend; the period widened to 32 bits, so -60 acts as 60. The
// 64-bit arithmetic keeps the lowest run clock with a period of -1 well defined.
bool IsDue(std::int32_t elapsed, std::int32_t period) {
  return period != 0 && static_cast<std::int64_t>(elapsed) % period == 0;
}

std::int32_t AddTick(std::int32_t elapsed) {
  // The run clock wraps like the 32-bit counter it is instead of overflowing.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed) + kTickSeconds);
}

}  // namespace

void TickHandler(settings::RunSettings& settings) {
  settings.ElapsedSeconds = AddTick(settings.ElapsedSeconds);
  if (settings.StopRequested == 1) return;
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

}  // namespace veltrane::core
