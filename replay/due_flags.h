// The due flags a tick raises at the current run clock: display, plot, printer. The tick handler
// raises them after each tick; a batch replay raises them at each record's own run clock.
#pragma once

#include "settings/run_settings.h"

namespace veltrane::replay {

void RaiseDueFlags(settings::RunSettings& settings);

}  // namespace veltrane::replay
