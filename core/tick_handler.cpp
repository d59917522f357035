// SPDX-License-Identifier: MIT
#include "core/tick_handler.h"

#include <cstdint>
#include <limits>

#include "platform/runtime/runtime_error.h"
#include "replay/due_flags.h"

namespace veltrane::core {

namespace {

// Advances the run clock by ten seconds per tick and has due tasks marked; a clock overflow stops
// the replay and disables the tick before the error travels on.
constexpr std::int32_t kTickSeconds = 10;

std::int32_t AddTick(std::int32_t elapsed) {
  // Compared before adding, since the sum itself would overflow: 2147483637 still passes,
  // 2147483638 throws.
  if (elapsed > std::numeric_limits<std::int32_t>::max() - kTickSeconds)
    throw runtime::RuntimeError(runtime::ErrorCode::Overflow);
  return elapsed + kTickSeconds;
}

}  // namespace

void TickHandler(settings::RunSettings& settings) {
  settings.ElapsedSeconds = AddTick(settings.ElapsedSeconds);
  // While stopped, the clock still advances; just the marking is skipped.
  if (settings.StopRequested == 1) return;
  replay::RaiseDueFlags(settings);
}

void RunTickHandler(Program& program) {
  try {
    TickHandler(program.settings);
  } catch (const runtime::RuntimeError&) {
    program.settings.StopRequested = 1;
    program.machine.Tick().Disable();
    throw;
  }
}

}  // namespace veltrane::core
