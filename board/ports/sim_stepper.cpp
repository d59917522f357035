// SPDX-License-Identifier: MIT
// The simulated gas stepper counts pulse edges back to idle.
#include "board/ports/sim_stepper.h"

#include <algorithm>

#include "board/rig/rig_model.h"

namespace veltrane::board::sim {

SimStepper::SimStepper(int start_steps) : steps_(std::clamp(start_steps, 0, kGasStepperTravel)) {}

void SimStepper::WriteLines(std::uint8_t lines) {
  if (lines == kGasIdle) {
    if (lines_ == kGasPulseUp) steps_ = std::min(steps_ + 1, kGasStepperTravel);
    if (lines_ == kGasPulseDown) steps_ = std::max(steps_ - 1, 0);
  }
  lines_ = lines;
}

}  // namespace veltrane::board::sim
