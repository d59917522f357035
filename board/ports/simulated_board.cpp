// SPDX-License-Identifier: MIT
// Address decoding of the simulated board.
#include "board/ports/simulated_board.h"

#include "board/ports/registers.h"

namespace veltrane::board::ports {

namespace {
constexpr std::uint8_t kOpenBus = 0xFF;
}  // namespace

SimulatedBoard::SimulatedBoard(const time::Clock& clock, SimulatedBoardBehaviour behaviour,
                               const RigConstants& rig)
    : clock_(clock),
      rig_(clock.Now(), behaviour.gas_start_steps, rig),
      converter_(behaviour.converter) {}

std::uint8_t SimulatedBoard::In(std::uint16_t port) {
  switch (port) {
    case kAdcDataPort:
      // Reading has a side effect: each read moves the converter on to the other byte of its word.
      return converter_.ReadData();
    case kAdcStatusPort:
      return converter_.ReadStatus();
    default:
      return kOpenBus;
  }
}

void SimulatedBoard::Out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kDigitalOutLowPort:
      // WriteLines returns 0 unless a pulse value has just gone back to idle, so most writes leave
      // the stepper where it is.
      rig_.StepGas(stepper_.WriteLines(value));
      break;
    case kDacSelectPort:
      outputs_.WriteSelect(value);
      break;
    case kDacControlPort:
      outputs_.WriteControl(value);
      // This follows WriteControl because the latches change there. The rig first brings the cell
      // forward under the old counts, then takes the new ones.
      if (value == kDacControlDone) rig_.LoadLatches(outputs_.Latches(), clock_.Now());
      break;
    case kDacDataPort:
      outputs_.WriteData(value);
      break;
    case kAdcSelectPort:
      converter_.WriteSelect(value);
      break;
    case kAdcStartPort:
      // The channel is sampled now, so the select write must come before the start. A later select
      // leaves the latched word alone, and channel -1 converts 0 V.
      converter_.WriteStart(rig_.InputCount(converter_.SelectedChannel(), clock_.Now()));
      break;
    default:
      break;  // the high output lines drive nothing on this rig
  }
}

RigInputs SimulatedBoard::Inputs() const { return rig_.Inputs(clock_.Now()); }

CellState SimulatedBoard::Cell() const { return rig_.Cell(clock_.Now()); }

}  // namespace veltrane::board::ports
