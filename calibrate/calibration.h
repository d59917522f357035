// SPDX-License-Identifier: MIT
// The calibration a heat-step run exists for: the cell's time constant, conductance and heat
// capacity from each step of input power, and the RefrigPwr that makes the energy balance close.
//
// The balance of record i, as the program computes it:
//   JoulesIn  = DisplayInterval x V64
//   JoulesOut = RefrigPwr x R + 1950 x (V13 - previous V13),  R = -V1 (V5 x 0.08113 + 8.0966) x DI
// A least-squares fit of JoulesIn = p R + c dV13 over the records gives p and its uncertainty, and
// c, the heat capacity the balance sees. It leaves out the run's first record (whose previous V13
// is the program's start value 0) and the first record of every step (whose JoulesIn counts the
// new power over an interval the old one heated).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibrate/exponential_fit.h"
#include "calibrate/run_series.h"

namespace veltrane::calibrate {

inline constexpr double kBalanceJoulesPerVolt = 1950.0;
// A step's fit needs this many records at least, and as long as this many time constants.
inline constexpr std::size_t kLeastStepRecords = 8;
inline constexpr double kLeastTimeConstants = 3.0;

// Where the steps came from: the run log's programme levels; the input power, for want of a run
// log or of levels in it.
enum class StepSource { RunLog, InputPower, InputPowerBesideLog };

// Where a level of the heater power starts: the index of its first point in the run's series.
struct StepStart {
  std::size_t first = 0;
  std::optional<double> power_part;  // as the run log says; none from the input power
};

struct HeatStep {
  std::size_t first = 0;  // points [first, end) of the series
  std::size_t end = 0;
  std::optional<double> power_before;  // mean V64 of the level before; none for the first
  double power_after = 0.0;
  std::optional<ExponentialFit> fit;
  std::string not_fitted;               // why there is no fit
  std::optional<double> conductance;    // dP / dT-infinity against the level before
  std::optional<double> heat_capacity;  // tau x conductance
  double joules_in = 0.0;               // sums over the step's records
  double joules_out = 0.0;
  double joules_in_after_first = 0.0;  // the same without the step's first record
  double joules_out_after_first = 0.0;
};

struct Calibration {
  std::string data_name;
  StepSource source = StepSource::InputPower;
  std::vector<HeatStep> steps;
  double refrig_power_now = 0.0;     // the one the run was replayed with
  double refrig_power = 0.0;         // the one that closes the program's sum
  double fitted_refrig_power = 0.0;  // the least-squares one, and its standard error
  double refrig_power_error = 0.0;
  double balance_heat_capacity = 0.0;  // the fit's c
  // (sum out - sum in) / sum in over points [closes_from, closes_end), at each RefrigPwr.
  double closes_now = 0.0;
  double closes = 0.0;
  std::size_t closes_from = 0;
  std::size_t closes_end = 0;
  // Over the fitted steps: the means, and their spreads (one value: 0).
  std::optional<double> tau, tau_spread;
  std::optional<double> conductance, conductance_spread;
  std::optional<double> heat_capacity, heat_capacity_spread;
};

// The points where the input power steps: a change of more than 2 % of the larger level (and of
// 1 mW) from one record to the next. The first level is the run's start.
std::vector<StepStart> StepsOfInputPower(const RunSeries& series);

// Calibrates the run from its steps (the first at index 0 unless the run starts inside a level
// the steps do not name). Raises std::runtime_error with the operator's message: an input of the
// balance in overflow, no step, or no step long enough to fit (saying how long one must be).
Calibration Calibrate(const RunSeries& series, const std::vector<StepStart>& starts,
                      StepSource source);

}  // namespace veltrane::calibrate
