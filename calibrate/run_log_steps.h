// SPDX-License-Identifier: MIT
// What a run log tells a calibration: where the heat programme's levels start, and the RefrigPwr
// the run was recorded with.
#pragma once

#include <optional>
#include <vector>

#include "calibrate/calibration.h"
#include "tables/run_log_reader.h"

namespace veltrane::calibrate {

// The level changes (a programme's "level" and "restored" events) among the records of the
// series, in order; none when the log names no level there. Raises std::runtime_error when the
// levels are SawTooth's, which ramps the power and has no steps to fit.
std::optional<std::vector<StepStart>> StepsOfRunLog(const tables::RunLog& log,
                                                    const RunSeries& series);

// The RefrigPwr in force at the last record of the series, as the log's session starts and
// Adjust PowerOutOfCal events give it; none when it gives none.
std::optional<double> RefrigPowerOfRunLog(const tables::RunLog& log, std::int64_t last_record);

}  // namespace veltrane::calibrate
