// SPDX-License-Identifier: MIT
// The default board: the acquisition board's registers behind PortIo, each address handled by one
// of the simulated devices, the converter reading the rig model at the clock's time.
#pragma once

#include <array>
#include <cstdint>

#include "board/ports/sim_converter.h"
#include "board/ports/sim_outputs.h"
#include "board/ports/sim_stepper.h"
#include "board/rig/rig_model.h"
#include "board/rig/rig_random.h"
#include "platform/io/port_io.h"
#include "platform/time/clock.h"

namespace veltrane::board::sim {

struct SimulatedBoardBehaviour {
  ConverterBehaviour converter;
  int gas_start_steps = 0;  // where the gas stepper stands when the board starts
};

class SimulatedBoard final : public io::PortIo {
 public:
  // `rig`: the rig behind the board; its noise, when set, on every conversion.
  explicit SimulatedBoard(const time::Clock& clock, SimulatedBoardBehaviour behaviour = {},
                          const RigConstants& rig = {});

  // Reads of write-only or undecoded addresses give 0xFF, as an open bus does; writes to them
  // are dropped. Any write to the start register starts a conversion.
  std::uint8_t In(std::uint16_t port) override;
  void Out(std::uint16_t port, std::uint8_t value) override;

  const std::array<std::int16_t, channels::kOutputChannelCount>& OutputLatches() const {
    return outputs_.Latches();
  }
  int GasSteps() const { return stepper_.Steps(); }
  int SelectedChannel() const { return converter_.SelectedChannel(); }
  // What the rig model sees now.
  RigInputs Inputs() const;
  // The cell as the heaters have brought it: it warms and cools with each change of the latches.
  CellState Cell() const;

 private:
  // Carries the cell to the clock's time under the latches as they stand.
  void AdvanceCell();
  // The count of a conversion of the selected input now.
  std::int16_t ConversionCount();

  const time::Clock& clock_;
  RigConstants rig_;
  RigRandom noise_;
  CellState cell_;
  double cell_seconds_ = 0.0;  // the time the cell was last carried to
  SimConverter converter_;
  SimOutputs outputs_;
  SimStepper stepper_;
};

}  // namespace veltrane::board::sim
