// SPDX-License-Identifier: MIT
// The simulated gas stepper on the digital output lines: it steps once each time a pulse value on
// the low byte returns to idle, between the end stops of its travel.
#pragma once

#include <cstdint>

#include "board/ports/registers.h"

namespace veltrane::board::sim {

class SimStepper {
 public:
  // A start outside the travel is taken to the nearer end stop.
  explicit SimStepper(int start_steps);

  // Low byte of the output lines: 14 then 15 is one step up, 13 then 15 one step down. Other
  // values move nothing; a pulse against an end stop is lost.
  void WriteLines(std::uint8_t lines);
  int Steps() const { return steps_; }

 private:
  int steps_;
  std::uint8_t lines_ = kGasIdle;
};

}  // namespace veltrane::board::sim
