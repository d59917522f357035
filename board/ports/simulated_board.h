// SPDX-License-Identifier: MIT
// The default board: the acquisition board's registers behind PortIo, each address handled by one
// of the simulated devices, the converter reading the rig model at the clock's time.
#pragma once

#include <array>
#include <cstdint>

#include "board/ports/sim_converter.h"
#include "board/ports/sim_outputs.h"
#include "board/ports/sim_rig.h"
#include "board/ports/sim_stepper.h"
#include "board/rig/rig_model.h"
#include "platform/io/port_io.h"
#include "platform/time/clock.h"

namespace veltrane::board::ports {

struct SimulatedBoardBehaviour {
  ConverterBehaviour converter;
  int gas_start_steps = 0;  // where the gas stepper stands when the board starts; a start
                            // outside its travel is taken to the nearer end stop
};

class SimulatedBoard final : public io::PortIo {
 public:
  // `rig`: the rig behind the board; its noise, when set, on every conversion.
  explicit SimulatedBoard(const time::Clock& clock, SimulatedBoardBehaviour behaviour = {},
                          const RigConstants& rig = {});

  // Reads of write-only or undecoded addresses give 0xFF, as an open bus does; writes to them
  // are dropped. Any write to the start register starts a conversion. A stepper pulse against an
  // end stop of its travel is lost.
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

  const std::array<std::int16_t, channels::kOutputChannelCount>& OutputLatches() const {
    return outputs_.Latches();
  }
  int GasSteps() const { return rig_.GasSteps(); }
  int SelectedChannel() const { return converter_.SelectedChannel(); }
  // What the rig model sees now.
  RigInputs Inputs() const;
  // The cell as the heaters have brought it: it warms and cools with each change of the latches.
  CellState Cell() const;

 private:
  const time::Clock& clock_;
  SimulatedRig rig_;
  SimConverter converter_;
  SimOutputs outputs_;
  SimStepper stepper_;
};

}  // namespace veltrane::board::ports
