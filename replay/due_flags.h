// SPDX-License-Identifier: MIT
// The due flags a tick raises at the current run clock: display, plot, printer. The tick handler
// raises them after each tick; a batch replay raises them at each record's own run clock.
#pragma once

#include <cstdint>

#include "settings/run_settings.h"

namespace veltrane::replay {

void RaiseDueFlags(settings::RunSettings& settings);

// Whether a task of `period` seconds is due at run clock `elapsed`: the remainder with the sign of
// the dividend is 0, the period widened to 32 bits (so -60 acts as 60); a period of 0 never is.
bool PeriodReached(std::int32_t elapsed, std::int32_t period);

}  // namespace veltrane::replay
