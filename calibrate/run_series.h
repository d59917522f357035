// SPDX-License-Identifier: MIT
// What a calibration reads of a replayed run: for each record the values of the energy balance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/replay.h"

namespace veltrane::calibrate {

struct BalancePoint {
  std::int64_t record = 0;
  std::int32_t elapsed_seconds = 0;
  std::string date;
  std::string time;
  double cell = 0.0;         // V13, the cell temperature
  double input_power = 0.0;  // V64
  double joules_in = 0.0;    // as the replay computed them, at the replay's RefrigPwr
  double joules_out = 0.0;
};

// An input of the balance whose converter was at the end of its range: no value can be trusted.
struct Overflow {
  int channel = 0;
  std::int64_t record = 0;
};

struct RunSeries {
  std::string data_name;
  std::vector<BalancePoint> points;
  std::optional<Overflow> overflow;  // the first one
  float refrig_power = 0.0F;         // the RefrigPwr the replay ran with
};

// Replays the run (RuntimeError as the replay raises it).
RunSeries ReadRunSeries(const batch::ReplayOptions& options);

}  // namespace veltrane::calibrate
