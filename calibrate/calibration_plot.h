// SPDX-License-Identifier: MIT
// A calibration drawn: channel 13 over the run with each step's fitted approach laid over it, and
// the energy balance of each step summed from its start, at the RefrigPwr the run had and at the
// one recommended.
#pragma once

#include <string>

#include "calibrate/calibration.h"
#include "plot/chart_drawing.h"

namespace veltrane::calibrate {

// The file's bytes (DrawChart's errors).
std::string CalibrationPlot(const Calibration& calibration, const RunSeries& series,
                            plot::ChartFormat format);

}  // namespace veltrane::calibrate
