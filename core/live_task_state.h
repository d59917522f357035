// SPDX-License-Identifier: MIT
// What the tasks of a live rig keep from one run-clock step to the next: the clock they last ran
// at and the heat programme that drives the heater outputs.
#pragma once

#include <cstdint>
#include <optional>

#include "heat/heat_programme.h"

namespace veltrane::core {

struct LiveTaskState {
  std::optional<std::int32_t> last_clock;  // the run clock the tasks last ran at
  heat::HeatProgrammeState heat;
};

}  // namespace veltrane::core
