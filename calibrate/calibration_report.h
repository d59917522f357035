// SPDX-License-Identifier: MIT
// A calibration as the operator reads it, and as tables and programs take it.
#pragma once

#include <string>

#include "calibrate/calibration.h"

namespace veltrane::calibrate {

// The readable report: each step, the run, and at the end the sentence the operator acts on:
// "Adjust PowerOutOfCal to 2.0412 (now 2.0065): the balance then closes to 0.1 %".
std::string ReportText(const Calibration& calibration, const RunSeries& series);
// The operator's sentence alone.
std::string AdjustSentence(const Calibration& calibration);
// One CSV row per step under a header; a value that is not known is empty.
std::string ReportCsv(const Calibration& calibration, const RunSeries& series);
// The steps and the run, with the units in the keys; a value that is not known is null.
std::string ReportJson(const Calibration& calibration, const RunSeries& series);

}  // namespace veltrane::calibrate
