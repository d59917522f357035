// SPDX-License-Identifier: MIT
// The gas tracking run: one reading, a choice by the reading, the pulses, the two status lines.
#include "board/gas.h"

#include "board/adc.h"
#include "board/ports/registers.h"
#include "channels/layout/channel_layout.h"
#include "platform/format/number_text.h"
#include "platform/format/print_mask.h"
#include "platform/format/text_sink.h"

namespace veltrane::board {

namespace {

constexpr int kPulseLimit = 50;  // a run stops at the top of a pass once more were given
constexpr int kGasLineRow = 40;
constexpr int kDownPulseColor = 5;
constexpr int kUpPulseColor = 3;
constexpr int kPulseBackground = 0;

enum class Direction { None, Down, Up };

// What one reading asks for.
struct GasMove {
  Direction direction = Direction::None;
  double delay_seconds = 0.0;  // before each pulse
  int pulses = 0;
  bool done = false;
};

GasMove ChooseMove(std::int16_t r) {
  if (r > 5700) return {Direction::Up, 0.005, 1, false};
  if (r > 4100) return {Direction::Up, 0.04, 1, false};
  if (r > 3720) return {Direction::Up, 0.1, 1, true};
  if (r < 3300) return {Direction::Down, 0.005, 1, false};
  if (r < 3680) return {Direction::Down, 0.02, 20, false};
  return {Direction::None, 0.0, 0, true};  // inside the band
}

void Pulse(BoardState& state, machine::Machine& machine, const GasMove& move) {
  machine.Sleep(move.delay_seconds);
  machine.Step();
  io::PortIo& ports = machine.Ports();
  if (move.direction == Direction::Down) {
    machine.Screen().SetColors(kDownPulseColor, kPulseBackground);
    ports.Out(kDigitalOutLowPort, kGasPulseDown);
    ports.Out(kDigitalOutHighPort, kDigitalOutHighValue);
    state.GasPosition -= 1.0F;
  } else {
    machine.Screen().SetColors(kUpPulseColor, kPulseBackground);
    ports.Out(kDigitalOutLowPort, kGasPulseUp);
    ports.Out(kDigitalOutHighPort, kDigitalOutHighValue);
    state.GasPosition += 1.0F;
  }
  ports.Out(kDigitalOutLowPort, kGasIdle);
  ports.Out(kDigitalOutHighPort, kDigitalOutHighValue);
}

// Row 40: the gas value; row 41: the reading and, from the next print zone, the position.
void ShowGasLines(screen::Screen& screen, float gas, std::int16_t r, float position) {
  static const format::PrintMask gas_mask("Gas = ###.##");
  screen.Locate(kGasLineRow, 1);
  screen.Write(gas_mask.Format(static_cast<double>(gas)));
  screen.EndLine();
  screen.Write(format::StandardNumeric(std::int32_t{r}));
  format::NextPrintZone(screen);
  screen.Write(format::StandardNumeric(position));
  screen.EndLine();
}

}  // namespace

GasPass TrackGasPass(BoardState& state, machine::Machine& machine, float& gas, bool pulse) {
  const std::int16_t r = ReadAdcChannel(state, machine, channels::kGasSenseChannel);
  const GasMove move = ChooseMove(r);
  GasPass pass{r, 0, move.done};
  for (int n = 0; pulse && n < move.pulses; ++n) {
    ++pass.pulses;
    Pulse(state, machine, move);
  }
  if (move.done) gas = state.GasPosition / kStepsPerGasUnit;
  return pass;
}

int TrackGas(BoardState& state, machine::Machine& machine, float& gas) {
  bool done = false;
  int pulse_count = 0;
  for (;;) {
    machine.Step();
    if (done || pulse_count > kPulseLimit) return pulse_count;
    const GasPass pass = TrackGasPass(state, machine, gas, true);
    pulse_count += pass.pulses;
    done = pass.done;
    ShowGasLines(machine.Screen(), gas, pass.reading, state.GasPosition);
  }
}

}  // namespace veltrane::board
