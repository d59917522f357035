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

// How far the run clock has fallen behind the clock since the recording's first scan: each tick
// adds its step to the run clock, and ticks that come while the program cannot take them (a
// dialog open) leave one mark.
struct RecordingPace {
  bool started = false;  // a scan has been recorded since the recording opened
  double clock_start = 0.0;
  std::int32_t elapsed_start = 0;
  double logged_lag = 0.0;  // the lag the run log was last told of
};

}  // namespace veltrane::core
