// SPDX-License-Identifier: MIT
// The acquisition board as the program asks things of it: the converter inputs as counts, the
// eight output converters, the gas stepper's pulses. Each driver (the register protocol on the
// ports, a Modbus TCP module) is one implementation; the table of drivers chooses among them.
#pragma once

#include <cstdint>
#include <string>

#include "board/converter_scan.h"

namespace veltrane::board {

enum class GasDirection { Down, Up };

class Board {
 public:
  virtual ~Board() = default;

  // One reading of converter input `channel` (0-63), in counts (-32767..32767 for -10..+10 V).
  virtual std::int16_t ReadInput(std::int16_t channel) = 0;
  // Every input read `samples` times (fewer than one reads once), each input the mean of its
  // readings rounded to the nearest count, halves to the even one.
  virtual ScanCounts ReadInputs(int samples) = 0;
  // Loads output converter `converter` (0-7, channel 72 first) with a two's-complement count.
  virtual void LoadOutput(int converter, std::int16_t count) = 0;
  // Gives the gas stepper `pulses` pulses in `direction`, waiting `seconds_before_each` on the
  // machine's clock before each, so that the stepping rate is the program's on every board.
  virtual void PulseGas(GasDirection direction, int pulses, double seconds_before_each) = 0;

  // How the operator named the board ("sim", "modbus:10.0.0.7:502"), for messages.
  virtual std::string Name() const = 0;
  // Whether it drives a rig (false for the simulated board).
  virtual bool IsReal() const = 0;
};

}  // namespace veltrane::board
