// SPDX-License-Identifier: MIT
// Address decoding of the simulated board.
#include "board/ports/simulated_board.h"

#include "board/ports/registers.h"

namespace veltrane::board::sim {

namespace {
constexpr std::uint8_t kOpenBus = 0xFF;
}  // namespace

SimulatedBoard::SimulatedBoard(const time::Clock& clock, SimulatedBoardBehaviour behaviour,
                               const RigConstants& rig)
    : clock_(clock),
      rig_(rig),
      noise_(rig.noise_seed),
      cell_seconds_(clock.Now()),
      converter_(behaviour.converter),
      stepper_(behaviour.gas_start_steps) {}

std::uint8_t SimulatedBoard::In(std::uint16_t port) {
  switch (port) {
    case kAdcDataPort:
      return converter_.ReadData();
    case kAdcStatusPort:
      return converter_.ReadStatus();
    default:
      return kOpenBus;
  }
}

void SimulatedBoard::Out(std::uint16_t port, std::uint8_t value) {
  // The cell has followed the latches as they were until now; a write may change them.
  AdvanceCell();
  switch (port) {
    case kDigitalOutLowPort:
      stepper_.WriteLines(value);
      break;
    case kDacSelectPort:
      outputs_.WriteSelect(value);
      break;
    case kDacControlPort:
      outputs_.WriteControl(value);
      break;
    case kDacDataPort:
      outputs_.WriteData(value);
      break;
    case kAdcSelectPort:
      converter_.WriteSelect(value);
      break;
    case kAdcStartPort:
      converter_.WriteStart(ConversionCount());
      break;
    default:
      break;  // the high output lines drive nothing on this rig
  }
}

RigInputs SimulatedBoard::Inputs() const {
  return RigInputs{clock_.Now(), outputs_.Latches(), stepper_.Steps(), rig_};
}

std::int16_t SimulatedBoard::ConversionCount() {
  double volts = RigVolts(converter_.SelectedChannel(), Inputs(), cell_);
  if (rig_.noise_counts) {
    volts +=
        *rig_.noise_counts * noise_.Normal() * kRigFullScaleVolts / channels::kCountsPerFullScale;
  }
  return AdcCountOfVolts(volts);
}

CellState SimulatedBoard::Cell() const {
  return CellStateAfter(cell_, Inputs(), clock_.Now() - cell_seconds_);
}

void SimulatedBoard::AdvanceCell() {
  cell_ = Cell();
  cell_seconds_ = clock_.Now();
}

}  // namespace veltrane::board::sim
