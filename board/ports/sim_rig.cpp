// SPDX-License-Identifier: MIT
#include "board/ports/sim_rig.h"

#include <algorithm>

namespace veltrane::board::ports {

SimulatedRig::SimulatedRig(double now, int gas_start_steps, const RigConstants& constants)
    : noise_(constants.noise_seed), cell_seconds_(now) {
  inputs_.gas_steps = std::clamp(gas_start_steps, 0, kGasStepperTravel);
  inputs_.rig = constants;
}

std::int16_t SimulatedRig::InputCount(int channel, double now) {
  double volts = RigVolts(channel, Inputs(now), Cell(now));
  if (const auto noise = inputs_.rig.noise_counts) {
    volts += *noise * noise_.Normal() * kRigFullScaleVolts / channels::kCountsPerFullScale;
  }
  return AdcCountOfVolts(volts);
}

// The cell is carried forward only when time has passed, so that loading several latches at one
// moment gives the cell that loading them together would.
void SimulatedRig::LoadLatches(const LatchCounts& latches, double now) {
  if (now != cell_seconds_) {
    cell_ = Cell(now);
    cell_seconds_ = now;
  }
  inputs_.output_counts = latches;
}

void SimulatedRig::StepGas(int steps) {
  inputs_.gas_steps = std::clamp(inputs_.gas_steps + steps, 0, kGasStepperTravel);
}

RigInputs SimulatedRig::Inputs(double now) const {
  RigInputs inputs = inputs_;
  inputs.seconds = now;
  return inputs;
}

CellState SimulatedRig::Cell(double now) const {
  return CellStateAfter(cell_, Inputs(now), now - cell_seconds_);
}

}  // namespace veltrane::board::ports
