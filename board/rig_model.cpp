// The rig's inputs: three heaters driven by the output converters, a refrigerator carrying the heat
// away, a cell temperature that settles with the heater power, the gas sensor, and quiet steady
// sensors on the remaining inputs.
#include "board/rig_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace veltrane::board {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Heater k is driven by output converter k; its voltage is sensed on one input and its current,
// through a shunt of 0.1 V per ampere at one ampere per volt, on another. All three return
// through input 55.
struct Heater {
  int output;
  int voltage_input;
  int current_input;
};
constexpr std::array<Heater, 3> kHeaters = {{{0, 43, 16}, {1, 44, 8}, {2, 41, 18}}};
constexpr double kShuntVoltsPerVolt = 0.1;
constexpr int kReturnInput = 55;
constexpr double kReturnVolts = 0.002;

constexpr int kRefrigeratorFlowInput = 1;
constexpr int kRefrigerantTemperatureInput = 5;
constexpr int kCellTemperatureInput = 13;
constexpr double kCellSettlingSeconds = 1800.0;
constexpr double kCellVoltsPerWatt = 0.02;

double OutputVolts(const RigInputs& inputs, int output) {
  const auto index = static_cast<std::size_t>(output);
  return inputs.output_counts[index] * kRigFullScaleVolts / kRigCountsPerFullScale;
}

double Ripple(double amplitude, double period_seconds, double seconds) {
  return amplitude * std::sin(kTwoPi * seconds / period_seconds);
}

double HeaterPower(const RigInputs& inputs) {
  double watts = 0.0;
  for (const Heater& heater : kHeaters) {
    const double volts = OutputVolts(inputs, heater.output);
    watts += volts * volts;  // one ampere per volt
  }
  return watts;
}

// The cell warms towards a temperature that follows the heater power, as if the latches had held
// their values since the rig was switched on.
double CellTemperatureVolts(const RigInputs& inputs) {
  const double settled = 1.0 - std::exp(-inputs.seconds / kCellSettlingSeconds);
  return 1.0 + kCellVoltsPerWatt * HeaterPower(inputs) * settled;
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
  if (channel < 0 || channel >= kRigInputCount) return 0.0;
  if (const auto heater_volts = HeaterVolts(channel, inputs)) return *heater_volts;
  switch (channel) {
    case kReturnInput: return kReturnVolts;
    case kRefrigeratorFlowInput: return -0.5 + Ripple(0.01, 900.0, inputs.seconds);
    case kRefrigerantTemperatureInput: return 2.0 + Ripple(0.05, 600.0, inputs.seconds);
    case kCellTemperatureInput: return CellTemperatureVolts(inputs);
    case kRigGasSenseInput:
      return GasSenseCount(inputs.gas_steps) * kRigFullScaleVolts / kRigCountsPerFullScale;
    default: return SteadyVolts(channel, inputs.seconds);
  }
}

std::int16_t AdcCountOfVolts(double volts) {
  const double counts = std::nearbyint(volts * kRigCountsPerFullScale / kRigFullScaleVolts);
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
