// SPDX-License-Identifier: MIT
// A day on the rig as the data generator records it, one scan at a time: the operator sets the
// heaters now and then, the cell follows, its bath drifts, the refrigerator's calibration wanders a
// little, the gas tracker keeps the stepper near balance, and every input carries a little noise.
// Deterministic for a seed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/rig/rig_model.h"
#include "board/rig/rig_random.h"

namespace veltrane::board {

// The spread of every input's noise, in volts: the rig's own (about half a converter count) unless
// its constants give one in counts.
double NoiseVolts(const RigConstants& rig);

class RigRun {
 public:
  // The first scan comes `scan_seconds` after the start of the run, with the cell settled at the
  // heaters' first setting, on a rig of the constants given.
  RigRun(std::uint64_t seed, double scan_seconds, const RigConstants& rig = {});

  // Moves on to the next scan.
  void Advance();

  // Seconds since the start of the run.
  double Seconds() const { return inputs_.seconds; }
  // The volts at input `channel` (0-63) in this scan, noise included.
  double Volts(int channel) const { return volts_[static_cast<std::size_t>(channel)]; }
  // The gas value the tracker holds: its stepper position over 70 steps per unit.
  double GasValue() const;
  // The operator's note on the latest change of setting, the comment of every scan after it.
  const std::string& Note() const { return note_; }

 private:
  void ChangeAHeater();
  void MoveTheGasStepper();
  void DriftSlowly();
  void Measure();

  double scan_seconds_;
  RigRandom random_;
  RigInputs inputs_;
  CellState cell_;
  double next_change_seconds_ = 0.0;
  double noise_volts_;
  double calibration_error_ = 0.0;  // fraction by which the refrigerator reads high
  std::array<double, channels::kConverterInputCount> volts_{};
  std::string note_;
};

}  // namespace veltrane::board
