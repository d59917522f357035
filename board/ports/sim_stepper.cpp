// SPDX-License-Identifier: MIT
// The simulated gas stepper counts pulse edges back to idle.
#include "board/ports/sim_stepper.h"

namespace veltrane::board::ports {

int SimStepper::WriteLines(std::uint8_t lines) {
  int steps = 0;
  if (lines == kGasIdle) {
    if (lines_ == kGasPulseUp) steps = 1;
    if (lines_ == kGasPulseDown) steps = -1;
  }
  lines_ = lines;
  return steps;
}

}  // namespace veltrane::board::ports
