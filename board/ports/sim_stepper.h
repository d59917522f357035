// SPDX-License-Identifier: MIT
// The simulated gas stepper's driver on the digital output lines: a step each time a pulse value
// on the low byte returns to idle.
#pragma once

#include <cstdint>

#include "board/ports/registers.h"

namespace veltrane::board::ports {

class SimStepper {
 public:
  // Low byte of the output lines: 14 then 15 is one step up (+1), 13 then 15 one step down (-1).
  // Other values move nothing (0).
  int WriteLines(std::uint8_t lines);

 private:
  std::uint8_t lines_ = kGasIdle;
};

}  // namespace veltrane::board::ports
