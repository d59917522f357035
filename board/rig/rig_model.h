// SPDX-License-Identifier: MIT
// The rig as the acquisition board sees it: the voltage at each of the 64 converter inputs as a
// function of time, the eight output converters' latches and the gas stepper's position. Pure and
// deterministic, and free of the rest of the program, so the simulated board and the data generator
// share this one model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "board/rig/rig_constants.h"
#include "channels/layout/channel_layout.h"

namespace veltrane::board {

// The latch (channel 72 is 0) of an output channel.
constexpr std::size_t LatchOf(int output_channel) {
  return static_cast<std::size_t>(output_channel - channels::kFirstOutputChannel);
}
// What the output converters drive, as latches: the three heaters, the cell current and its
// inverse.
inline constexpr std::array<std::size_t, 3> kRigHeaterOutputs = {
    LatchOf(channels::kHeater1OutputChannel), LatchOf(channels::kHeater2OutputChannel),
    LatchOf(channels::kHeater3OutputChannel)};
inline constexpr std::size_t kRigCellCurrentOutput = LatchOf(channels::kCellCurrentOutputChannel);
inline constexpr std::size_t kRigCellCurrentInverseOutput =
    LatchOf(channels::kCellCurrentInverseOutputChannel);
// The volts of channels::kCountsPerFullScale counts.
inline constexpr double kRigFullScaleVolts = 10.0;

// The gas reading sits in the tracker's band (counts 3680..3720) for stepper positions within ten
// steps of this one; 350 steps are a gas value of 5.
inline constexpr int kGasBalanceSteps = 350;
// The stepper's travel between its end stops, 0 to 700 steps (gas values 0 to 10).
inline constexpr int kGasStepperTravel = 700;

// The cell temperature input's reading with the heaters off.
inline constexpr double kCellBathVolts = 1.0;

struct RigInputs {
  double seconds = 0.0;  // time since the rig was switched on
  std::array<std::int16_t, channels::kOutputChannelCount>
      output_counts{};  // as last latched, channel 72 first
  int gas_steps = 0;    // the gas stepper's position
  RigConstants rig;     // the cell's and the refrigerator's, the model's own where unset
};

// The cell's thermal state: the temperature of the bath it sits in and how far the heaters have
// warmed it above the bath, both in volts of the cell temperature input.
struct CellState {
  double bath_volts = kCellBathVolts;
  double rise_volts = 0.0;
};

// Volts at converter input `channel` (0-63); 0 for any other number. Values beyond the converter's
// range can occur (a stepper far off balance); the converter clips them. The cell is taken as the
// latches have brought it since the rig was switched on.
double RigVolts(int channel, const RigInputs& inputs);
// The same with the cell's state given: the data generator carries it from scan to scan while the
// heaters change.
double RigVolts(int channel, const RigInputs& inputs, const CellState& cell);

// The cell `seconds` after `from`, the heaters held at the latches of `inputs` and the bath steady:
// its rise relaxes towards the one the heater power holds, in the cell's time constant (390 s
// unless the rig's constants say otherwise).
CellState CellStateAfter(const CellState& from, const RigInputs& inputs, double seconds);

// The converter's count for a voltage: volts x 32768 / 10 V rounded to nearest, held to
// -32767..32767 (the counts a data word of 1..65535 gives).
std::int16_t AdcCountOfVolts(double volts);

// The count the gas sense input gives at a stepper position. The curve falls as the stepper moves
// up: steeply away from balance, so a tracking run crosses the far range in few pulses, and by
// 2 counts a step for the 40 steps next to the band, so a 20-pulse burst cannot jump over it.
std::int16_t GasSenseCount(int gas_steps);

}  // namespace veltrane::board
