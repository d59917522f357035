// SPDX-License-Identifier: MIT
// What every periodic tick does: advance the run clock and raise the due flags of the tasks whose
// period it has reached. It only marks; the replay loop does the work.
#pragma once

#include "core/program.h"
#include "settings/run_settings.h"

namespace veltrane::core {

// Raises RuntimeError(Overflow) and changes nothing when the run clock cannot take another tick:
// it is the runtime's 32-bit counter, which overflows rather than wraps.
void TickHandler(settings::RunSettings& settings);

// The handler as the machine runs it. On an overflow the replay stops and the tick is disabled, so
// that the error is reported once; continuing the run enables the tick and reports it again.
void RunTickHandler(Program& program);

}  // namespace veltrane::core
