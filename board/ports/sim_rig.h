// SPDX-License-Identifier: MIT
// The rig behind a simulated board: the output latches, the gas stepper and the cell that warms
// and cools with the latches, read through the rig model at a clock time. The simulated register
// file and the rig served over Modbus both drive one, so they answer alike.
#pragma once

#include <array>
#include <cstdint>

#include "board/rig/rig_constants.h"
#include "board/rig/rig_model.h"
#include "board/rig/rig_random.h"
#include "channels/layout/channel_layout.h"

namespace veltrane::board::ports {

using LatchCounts = std::array<std::int16_t, channels::kOutputChannelCount>;

class SimulatedRig {
 public:
  // Switched on at clock time `now`, the stepper at `gas_start_steps` (held to its travel), with
  // the rig's `constants`.
  SimulatedRig(double now, int gas_start_steps, const RigConstants& constants = {});

  // The converter's count of one conversion of input `channel` (0-63; another number reads 0 V)
  // at clock time `now`, with the constants' noise when they set one (a draw per conversion).
  std::int16_t InputCount(int channel, double now);
  // The latches from clock time `now` on. The cell has followed the old ones until then.
  void LoadLatches(const LatchCounts& latches, double now);
  // Moves the stepper `steps` steps (negative: down), stopping at the ends of its travel.
  void StepGas(int steps);

  const LatchCounts& Latches() const { return inputs_.output_counts; }
  int GasSteps() const { return inputs_.gas_steps; }
  // What the rig model sees at clock time `now`.
  RigInputs Inputs(double now) const;
  // The cell at clock time `now`, as the latches have brought it.
  CellState Cell(double now) const;

 private:
  RigInputs inputs_;  // seconds unused: the time is given with each call
  RigRandom noise_;
  CellState cell_;  // as it was at cell_seconds_
  double cell_seconds_ = 0.0;
};

}  // namespace veltrane::board::ports
