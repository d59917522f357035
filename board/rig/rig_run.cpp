// SPDX-License-Identifier: MIT
// The data generator's day: the rig model stepped scan by scan, with the operator's changes and
// the slow wanders and the noise that make a recorded run look like one.
#include "board/rig/rig_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace veltrane::board {

namespace {

constexpr std::size_t kHeaterCount = kRigHeaterOutputs.size();
constexpr std::array<double, kHeaterCount> kFirstHeaterVolts = {4.0, 3.0, 2.5};
constexpr double kCellCurrentVolts = 1.25;  // held, with its inverse, through the whole run
constexpr double kLowestHeaterVolts = 2.0;
constexpr double kHighestHeaterVolts = 5.0;
constexpr double kHeaterVoltsStep = 0.25;    // the operator sets the heaters in quarter volts
constexpr double kShortestSetting = 2400.0;  // seconds between the operator's changes
constexpr double kLongestSetting = 6000.0;

constexpr double kStepsPerGasUnit = 70.0;
constexpr int kGasWander = 8;                  // the tracker holds the stepper this near balance
constexpr double kGasCorrectionChance = 0.15;  // of a one-step correction in a scan

// Slow wanders: a spread and the time over which they forget where they were.
constexpr double kBathSpreadVolts = 0.01;
constexpr double kBathMemorySeconds = 3.0 * 3600.0;
constexpr double kCalibrationSpread = 0.01;
constexpr double kCalibrationMemorySeconds = 2.0 * 3600.0;

constexpr double kNoiseVolts = 0.00015;  // about half a converter count
constexpr double kVoltsPerCount = kRigFullScaleVolts / channels::kCountsPerFullScale;

std::int16_t LatchOfVolts(double volts) {
  return static_cast<std::int16_t>(
      std::lround(volts * channels::kCountsPerFullScale / kRigFullScaleVolts));
}

double VoltsOfLatch(std::int16_t count) {
  return count * kRigFullScaleVolts / channels::kCountsPerFullScale;
}

std::string Volts2(double volts) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", volts);
  return text;
}

}  // namespace

double NoiseVolts(const RigConstants& rig) {
  return rig.noise_counts ? *rig.noise_counts * kVoltsPerCount : kNoiseVolts;
}

RigRun::RigRun(std::uint64_t seed, double scan_seconds, const RigConstants& rig)
    : scan_seconds_(scan_seconds), random_(seed), noise_volts_(NoiseVolts(rig)) {
  inputs_.rig = rig;
  for (std::size_t k = 0; k < kHeaterCount; ++k)
    inputs_.output_counts[kRigHeaterOutputs[k]] = LatchOfVolts(kFirstHeaterVolts[k]);
  inputs_.output_counts[kRigCellCurrentOutput] = LatchOfVolts(kCellCurrentVolts);
  inputs_.output_counts[kRigCellCurrentInverseOutput] = LatchOfVolts(-kCellCurrentVolts);
  inputs_.gas_steps = kGasBalanceSteps;
  inputs_.seconds = scan_seconds_;
  cell_.rise_volts = CellStateAfter(cell_, inputs_, 1e9).rise_volts;  // warmed up before the run
  next_change_seconds_ =
      scan_seconds_ + kShortestSetting + (kLongestSetting - kShortestSetting) * random_.Uniform();
  note_ = "Start of run, cell settled; heaters " + Volts2(kFirstHeaterVolts[0]) + ", " +
          Volts2(kFirstHeaterVolts[1]) + ", " + Volts2(kFirstHeaterVolts[2]) + " V";
  Measure();
}

void RigRun::Advance() {
  // A change is made just after a scan, so the next scan is the first to see it.
  if (inputs_.seconds >= next_change_seconds_) ChangeAHeater();
  DriftSlowly();
  cell_ = CellStateAfter(cell_, inputs_, scan_seconds_);
  inputs_.seconds += scan_seconds_;
  MoveTheGasStepper();
  Measure();
}

double RigRun::GasValue() const { return inputs_.gas_steps / kStepsPerGasUnit; }

void RigRun::ChangeAHeater() {
  const auto heater = static_cast<std::size_t>(random_.NextBits() % kHeaterCount);
  std::int16_t& latch = inputs_.output_counts[kRigHeaterOutputs[heater]];
  const double old_volts = VoltsOfLatch(latch);
  const double steps = 1.0 + std::floor(random_.Uniform() * 3.0);  // one to three quarter volts
  double volts = old_volts + (random_.Uniform() < 0.5 ? -steps : steps) * kHeaterVoltsStep;
  if (volts < kLowestHeaterVolts || volts > kHighestHeaterVolts) volts = 2.0 * old_volts - volts;
  volts = std::clamp(volts, kLowestHeaterVolts, kHighestHeaterVolts);
  latch = LatchOfVolts(volts);
  note_ = "Heater " + std::to_string(heater + 1) + " set to " + Volts2(volts) + " V";
  next_change_seconds_ +=
      kShortestSetting + (kLongestSetting - kShortestSetting) * random_.Uniform();
}

void RigRun::MoveTheGasStepper() {
  if (random_.Uniform() >= kGasCorrectionChance) return;
  const int step = random_.Uniform() < 0.5 ? -1 : 1;
  inputs_.gas_steps = std::clamp(inputs_.gas_steps + step, kGasBalanceSteps - kGasWander,
                                 kGasBalanceSteps + kGasWander);
}

// Each wander forgets its past over its memory time and is stirred so that its spread stays put.
void RigRun::DriftSlowly() {
  const auto wander = [this](double value, double spread, double memory_seconds) {
    const double keep = std::exp(-scan_seconds_ / memory_seconds);
    return value * keep + spread * std::sqrt(1.0 - keep * keep) * random_.Normal();
  };
  cell_.bath_volts = kCellBathVolts + wander(cell_.bath_volts - kCellBathVolts, kBathSpreadVolts,
                                             kBathMemorySeconds);
  calibration_error_ = wander(calibration_error_, kCalibrationSpread, kCalibrationMemorySeconds);
}

void RigRun::Measure() {
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    double volts = RigVolts(channel, inputs_, cell_);
    if (channel == channels::kRefrigeratorFlowChannel) volts *= 1.0 + calibration_error_;
    if (channel != channels::kGasSenseChannel) volts += noise_volts_ * random_.Normal();
    volts_[static_cast<std::size_t>(channel)] = volts;
  }
}

}  // namespace veltrane::board
