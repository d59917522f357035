// SPDX-License-Identifier: MIT
// The rig's inputs: three heaters and the cell current driven by the output converters, a cell
// that settles above its bath with the heater power, a refrigerator carrying the heat the cell
// conducts away, the gas sensor, and quiet steady sensors on the remaining inputs.
#include "board/rig/rig_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace veltrane::board {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Each heater's voltage is sensed on one input and its current, through a shunt of 0.1 V per
// ampere at one ampere per volt, on another. All three return through one input.
struct Heater {
  std::size_t output;
  int voltage_input;
  int current_input;
};
constexpr std::array<Heater, 3> kHeaters = {
    {{kRigHeaterOutputs[0], channels::kHeater1VoltsChannel, channels::kHeater1CurrentChannel},
     {kRigHeaterOutputs[1], channels::kHeater2VoltsChannel, channels::kHeater2CurrentChannel},
     {kRigHeaterOutputs[2], channels::kHeater3VoltsChannel, channels::kHeater3CurrentChannel}}};
constexpr double kShuntVoltsPerVolt = 0.1;
constexpr double kReturnVolts = 0.002;

// The cell current is sensed through a shunt like the heaters'. Its heat is left out of the cell's
// warming, as the energy balance leaves it out of the input power.

// The energy balance multiplies heater sense volts by shunt volts, so its watts are the heaters'
// watts times the shunt's 0.1; the cell and the refrigerator are given in those watts. The balance
// is calibrated to this rig: the cell's heat capacity per volt of its temperature input and the
// refrigerator's heat per volt of flow (at a refrigerant temperature) are the balance's figures.
constexpr double kBalanceWattsPerWatt = kShuntVoltsPerVolt;
constexpr double kCellJoulesPerVolt = 1950.0;
constexpr double kRefrigeratorTemperatureSlope = 0.0811299979686737;
constexpr double kRefrigeratorBase = 8.096599578857422;
constexpr double kRefrigeratorPower = 2.0065;
// The cell settles 0.02 V above its bath per heater watt; with its heat capacity that makes a
// settling time of 390 s.
constexpr double kCellVoltsPerWatt = 0.02;
constexpr double kCellVoltsPerBalanceWatt = kCellVoltsPerWatt / kBalanceWattsPerWatt;
constexpr double kCellSettlingSeconds = kCellJoulesPerVolt * kCellVoltsPerBalanceWatt;

double OutputVolts(const RigInputs& inputs, std::size_t output) {
  return inputs.output_counts[output] * kRigFullScaleVolts / channels::kCountsPerFullScale;
}

double Ripple(double amplitude, double period_seconds, double seconds) {
  return amplitude * std::sin(kTwoPi * seconds / period_seconds);
}

double CellVoltsPerBalanceWatt(const RigConstants& rig) {
  return rig.conductance ? 1.0 / *rig.conductance : kCellVoltsPerBalanceWatt;
}

double CellSettlingSeconds(const RigConstants& rig) {
  if (!rig.heat_capacity && !rig.conductance) return kCellSettlingSeconds;
  return rig.heat_capacity.value_or(kCellJoulesPerVolt) * CellVoltsPerBalanceWatt(rig);
}

double HeaterPower(const RigInputs& inputs) {
  double watts = 0.0;
  for (const Heater& heater : kHeaters) {
    const double volts = OutputVolts(inputs, heater.output);
    watts += volts * volts;  // one ampere per volt
  }
  return watts;
}

double BalanceHeaterWatts(const RigInputs& inputs) {
  return kBalanceWattsPerWatt * HeaterPower(inputs);
}

// The heat the refrigerator carries away: what the cell conducts to its bath.
double RefrigeratorBalanceWatts(const CellState& cell, const RigConstants& rig) {
  return cell.rise_volts / CellVoltsPerBalanceWatt(rig);
}

double RefrigerantTemperatureVolts(double seconds) { return 2.0 + Ripple(0.05, 600.0, seconds); }

// The flow that carries the refrigerator's heat at the refrigerant's temperature, negative as the
// flow meter reads it, with a little pump ripple.
double RefrigeratorFlowVolts(const CellState& cell, const RigConstants& rig, double seconds) {
  const double watts_per_volt =
      (RefrigerantTemperatureVolts(seconds) * kRefrigeratorTemperatureSlope + kRefrigeratorBase) *
      rig.refrig_power.value_or(kRefrigeratorPower);
  return -RefrigeratorBalanceWatts(cell, rig) / watts_per_volt + Ripple(0.002, 900.0, seconds);
}

// A quiet sensor: a level between -0.45 V and +0.45 V fixed by the input number, and a slow
// ripple of a period of its own.
double SteadyVolts(int channel, double seconds) {
  const double level = 0.05 * ((channel * 7) % 19) - 0.45;
  return level + Ripple(0.002, 60.0 + 10.0 * channel, seconds);
}

// The voltage of a heater's sense input; nothing for the other inputs.
std::optional<double> HeaterVolts(int channel, const RigInputs& inputs) {
  for (const Heater& heater : kHeaters) {
    const double volts = OutputVolts(inputs, heater.output);
    if (channel == heater.voltage_input) return volts + kReturnVolts;
    if (channel == heater.current_input) return volts * kShuntVoltsPerVolt;
  }
  return std::nullopt;
}

}  // namespace

double RigVolts(int channel, const RigInputs& inputs) {
  return RigVolts(channel, inputs, CellStateAfter(CellState{}, inputs, inputs.seconds));
}

double RigVolts(int channel, const RigInputs& inputs, const CellState& cell) {
  if (channel < 0 || channel >= channels::kConverterInputCount) return 0.0;
  if (const auto heater_volts = HeaterVolts(channel, inputs)) return *heater_volts;
  switch (channel) {
    case channels::kHeaterReturnChannel:
      return kReturnVolts;
    case channels::kCellCurrentChannel:
      return OutputVolts(inputs, kRigCellCurrentOutput) * kShuntVoltsPerVolt;
    case channels::kRefrigeratorFlowChannel:
      return RefrigeratorFlowVolts(cell, inputs.rig, inputs.seconds);
    case channels::kRefrigerantTemperatureChannel:
      return RefrigerantTemperatureVolts(inputs.seconds);
    case channels::kCellTemperatureChannel:
      return cell.bath_volts + cell.rise_volts;
    case channels::kGasSenseChannel:
      return GasSenseCount(inputs.gas_steps) * kRigFullScaleVolts / channels::kCountsPerFullScale;
    default:
      return SteadyVolts(channel, inputs.seconds);
  }
}

CellState CellStateAfter(const CellState& from, const RigInputs& inputs, double seconds) {
  const double settled_rise = CellVoltsPerBalanceWatt(inputs.rig) * BalanceHeaterWatts(inputs);
  const double remaining = std::exp(-seconds / CellSettlingSeconds(inputs.rig));
  return {from.bath_volts, settled_rise + (from.rise_volts - settled_rise) * remaining};
}

std::int16_t AdcCountOfVolts(double volts) {
  const double counts = std::nearbyint(volts * channels::kCountsPerFullScale / kRigFullScaleVolts);
  return static_cast<std::int16_t>(std::clamp(counts, -32767.0, 32767.0));
}

std::int16_t GasSenseCount(int gas_steps) {
  // Counted from the top of the band, where the reading is 3720; positive towards lower readings.
  const double d = static_cast<double>(gas_steps) - (kGasBalanceSteps - 10);
  double count = 0.0;
  if (d <= 0.0) {
    count = 3720.0 - 200.0 * d;
  } else if (d <= 40.0) {
    count = 3720.0 - 2.0 * d;
  } else if (d <= 60.0) {
    count = 3640.0 - 20.0 * (d - 40.0);
  } else {
    count = 3240.0 - 400.0 * (d - 60.0);
  }
  return static_cast<std::int16_t>(std::clamp(count, -32767.0, 32767.0));
}

}  // namespace veltrane::board
