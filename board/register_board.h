// SPDX-License-Identifier: MIT
// The board reached register by register through the machine's ports: the real card at 0x300 or
// the simulated register file behind it. Every access goes through PortIo, so a port trace shows
// each one.
#pragma once

#include <string>
#include <utility>

#include "board/board.h"
#include "board/board_state.h"
#include "platform/machine/machine.h"

namespace veltrane::board {

class RegisterBoard final : public Board {
 public:
  // The byte-order counts and the last status live in `state`, the program's.
  RegisterBoard(BoardState& state, machine::Machine& machine, std::string name = "sim",
                bool real = false)
      : state_(state), machine_(machine), name_(std::move(name)), real_(real) {}

  std::int16_t ReadInput(std::int16_t channel) override;
  ScanCounts ReadInputs(int samples) override;
  void LoadOutput(int converter, std::int16_t count) override;
  // Each pulse: the wait, a step point, the pulse value on the low output byte, 0 on the high
  // byte, then idle and 0 again.
  void PulseGas(GasDirection direction, int pulses, double seconds_before_each) override;
  std::string Name() const override { return name_; }
  bool IsReal() const override { return real_; }

 private:
  BoardState& state_;
  machine::Machine& machine_;
  std::string name_;
  bool real_;
};

}  // namespace veltrane::board
