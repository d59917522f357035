#include "core/tick_handler.h"

#include <cstdint>

#include "replay/due_flags.h"

namespace veltrane::core {

namespace {

constexpr std::int32_t kTickSeconds = 10;

std::int32_t AddTick(std::int32_t elapsed) {
  // The run clock wraps like the 32-bit counter it is instead of overflowing.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed) + kTickSeconds);
}

}  // namespace

void TickHandler(settings::RunSettings& settings) {
  settings.ElapsedSeconds = AddTick(settings.ElapsedSeconds);
  if (settings.StopRequested == 1) return;
  replay::RaiseDueFlags(settings);
}

}  // namespace veltrane::core
