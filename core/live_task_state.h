// SPDX-License-Identifier: MIT
// What the tasks of a live rig keep from one run-clock step to the next: the heat programme that
// drives the heater outputs, since when, and at what power.
#pragma once

#include <cstdint>
#include <optional>

namespace veltrane::core {

enum class HeatProgramme { None, RandomHeat, SawTooth, HiLo };

struct LiveTaskState {
  std::optional<std::int32_t> last_clock;  // the run clock the tasks last ran at
  HeatProgramme programme = HeatProgramme::None;
  std::int32_t programme_start = 0;  // the run clock at which it took over the heaters
  double power_factor = 1.0;         // the heaters' power as a part of their set power
  bool heaters_driven = false;       // the heater outputs carry a programme's level
  std::uint64_t random_state = 0x5EED5EEDULL;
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
