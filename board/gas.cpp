// SPDX-License-Identifier: MIT
// The gas tracking run: one reading, a choice by the reading, the pulses, the two status lines.
#include "board/gas.h"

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

// The burst the reading asks for; the text colour is left as its pulses set it.
int Pulse(BoardState& state, machine::Machine& machine, Board& board, const GasMove& move) {
  if (move.pulses == 0) return 0;
  const bool down = move.direction == Direction::Down;
  board.PulseGas(down ? GasDirection::Down : GasDirection::Up, move.pulses, move.delay_seconds);
  machine.Screen().SetColors(down ? kDownPulseColor : kUpPulseColor, kPulseBackground);
  state.GasPosition += static_cast<float>(down ? -move.pulses : move.pulses);
  return move.pulses;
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

GasPass TrackGasPass(BoardState& state, machine::Machine& machine, Board& board, float& gas,
                     bool pulse) {
  const std::int16_t r = board.ReadInput(channels::kGasSenseChannel);
  const GasMove move = ChooseMove(r);
  GasPass pass{r, 0, move.done};
  if (pulse) pass.pulses = Pulse(state, machine, board, move);
  if (move.done) gas = state.GasPosition / kStepsPerGasUnit;
  return pass;
}

int TrackGas(BoardState& state, machine::Machine& machine, Board& board, float& gas) {
  bool done = false;
  int pulse_count = 0;
  for (;;) {
    machine.Step();
    if (done || pulse_count > kPulseLimit) return pulse_count;
    const GasPass pass = TrackGasPass(state, machine, board, gas, true);
    pulse_count += pass.pulses;
    done = pass.done;
    ShowGasLines(machine.Screen(), gas, pass.reading, state.GasPosition);
  }
}

}  // namespace veltrane::board
