// What every periodic tick does: advance the run clock and raise the due flags of the tasks whose
// period it has reached. It only marks; the replay loop does the work.
#pragma once

#include "settings/run_settings.h"

namespace veltrane::core {

void TickHandler(settings::RunSettings& settings);

}  // namespace veltrane::core
