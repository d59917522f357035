// SPDX-License-Identifier: MIT
#include "board/register_board.h"

#include "board/adc.h"
#include "board/dac.h"
#include "board/ports/registers.h"
#include "channels/layout/channel_layout.h"

namespace veltrane::board {

std::int16_t RegisterBoard::ReadInput(std::int16_t channel) {
  return ReadAdcChannel(state_, machine_, channel);
}

ScanCounts RegisterBoard::ReadInputs(int samples) {
  return ScanConverterInputs(state_, machine_, samples);
}

void RegisterBoard::LoadOutput(int converter, std::int16_t count) {
  // Converters are numbered from 0 and WriteDac takes channel numbers, so converter 3 is channel
  // 75.
  WriteDac(machine_, static_cast<std::int16_t>(channels::kFirstOutputChannel + converter), count);
}

void RegisterBoard::PulseGas(GasDirection direction, int pulses, double seconds_before_each) {
  io::PortIo& ports = machine_.Ports();
  const std::uint8_t pulse =
      direction == GasDirection::Down ? ports::kGasPulseDown : ports::kGasPulseUp;
  // A count of zero or less writes nothing and does not wait.
  for (int n = 0; n < pulses; ++n) {
    // The wait comes before the pulse, so the first pulse is delayed too and nothing is waited for
    // after the last.
    machine_.Sleep(seconds_before_each);
    machine_.Step();
    ports.Out(ports::kDigitalOutLowPort, pulse);
    ports.Out(ports::kDigitalOutHighPort, ports::kDigitalOutHighValue);
    // The simulated stepper moves on this return to idle, not on the pulse value, so leaving it
    // out would lose the step.
    ports.Out(ports::kDigitalOutLowPort, ports::kGasIdle);
    ports.Out(ports::kDigitalOutHighPort, ports::kDigitalOutHighValue);
  }
}

}  // namespace veltrane::board
