// The per-scan computation, step by step: shift, engineering values, input power, energy balance,
// then the running mean and spread of the input power.
#include "records/scan_computations.h"

#include <cmath>

#include "channels/channel_layout.h"
#include "records/data_record.h"

namespace veltrane::records {

namespace {

using channels::ChannelConfiguration;
using channels::kCellTemperatureChannel;
using channels::kFiftyScanMeanChannel;
using channels::kFiftyScanSpreadChannel;
using channels::kInputPowerChannel;
using channels::kJouleSumChannel;
using channels::kPowerTerm5Channel;
using channels::kPowerTerm6Channel;
using channels::kTenScanMeanChannel;
using channels::kUndisplayedResultChannel;
using channels::ValueHistory;

constexpr double kCountFullScale = 32768.0;
// The refrigerator's power curve; the program has always used these singles, not the decimals.
constexpr float kRefrigeratorSlope = 0.0811299979686737F;
constexpr float kRefrigeratorBase = 8.096599578857422F;
constexpr double kJoulesPerUnitOf13 = 1950.0;
constexpr double kJoulesPerKilojoule = 1000.0;
constexpr int kShortMeanSlots = 10;
constexpr int kLongMeanSlots = 50;

constexpr int kStartToneHz = 200;
constexpr double kStartToneTicks = 2.0;
constexpr int kEndToneHz = 400;
constexpr double kEndToneTicks = 1.0;

float Single(double value) { return static_cast<float>(value); }

// The current value of a channel, widened for the arithmetic of a formula.
double V(const ValueHistory& history, int channel) { return history.At(channel, 0); }

void ComputeEngineeringValues(ChannelConfiguration& config) {
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    const channels::ChannelRecord& row = config.Table[channel];
    config.History.At(channel, 0) = EngineeringValue(row.CurrentReading, row);
  }
}

// Terms 1 to 3 come from the measured channels; terms 4 to 10 stay 0. Rows 65 and 66 show terms 6
// and 5.
void ComputeInputPower(ChannelConfiguration& config, ScanState& state) {
  ValueHistory& history = config.History;
  std::array<float, kInputPowerTermCount>& terms = state.InputPowerTerms;
  terms.fill(0.0F);
  const double return_volts = V(history, channels::kHeaterReturnChannel);
  terms[0] = Single((V(history, channels::kHeater1VoltsChannel) - return_volts) *
                    V(history, channels::kHeater1CurrentChannel));
  terms[1] = Single((V(history, channels::kHeater2VoltsChannel) - return_volts) *
                    V(history, channels::kHeater2CurrentChannel));
  terms[2] = Single((V(history, channels::kHeater3VoltsChannel) - return_volts) *
                    V(history, channels::kHeater3CurrentChannel));
  double total = 0.0;
  for (const float term : terms) total += term;
  const float power = Single(total);
  config.Table[kInputPowerChannel].CurrentReading = power;
  history.At(kInputPowerChannel, 0) = power;
  history.At(kPowerTerm6Channel, 0) = terms[5];
  config.Table[kPowerTerm5Channel].CurrentReading = terms[4];
  history.At(kPowerTerm5Channel, 0) = terms[4];
}

void ComputeEnergyBalance(ChannelConfiguration& config, ScanState& state,
                          const settings::RunSettings& settings) {
  ValueHistory& history = config.History;
  const double interval = settings.DisplayInterval;
  state.JoulesIn = Single(interval * V(history, kInputPowerChannel));
  const double refrigerator =
      -V(history, channels::kRefrigeratorFlowChannel) *
      (V(history, channels::kRefrigerantTemperatureChannel) * kRefrigeratorSlope +
       kRefrigeratorBase) *
      settings.RefrigPwr * interval;
  state.JoulesOut =
      Single(refrigerator +
             (V(history, kCellTemperatureChannel) - state.PreviousValue13) * kJoulesPerUnitOf13);
  const float joule_sum =
      Single(V(history, kJouleSumChannel) +
             (static_cast<double>(state.JoulesOut) - state.JoulesIn) / kJoulesPerKilojoule);
  history.At(kJouleSumChannel, 0) = joule_sum;
  config.Table[kJouleSumChannel].CurrentReading = joule_sum;
  state.PreviousValue13 = history.At(kCellTemperatureChannel, 0);
}

void ComputeUndisplayedResult(ChannelConfiguration& config) {
  const ValueHistory& history = config.History;
  config.Table[kUndisplayedResultChannel].CurrentReading = Single(
      (V(history, channels::kHeater2VoltsChannel) - V(history, channels::kHeater1VoltsChannel)) *
      V(history, channels::kHeater2CurrentChannel));
}

struct PowerSums {
  float short_sum;
  float long_sum;
};

// Slots 0..49 of the input power summed one at a time into a single, as the means have always
// been; the ten-scan sum is the same sum after ten slots.
PowerSums SumInputPower(const ValueHistory& history) {
  PowerSums sums{0.0F, 0.0F};
  for (int slot = 0; slot < kLongMeanSlots; ++slot) {
    sums.long_sum += history.At(kInputPowerChannel, slot);
    if (slot == kShortMeanSlots - 1) sums.short_sum = sums.long_sum;
  }
  return sums;
}

float StoreMean(ChannelConfiguration& config, int channel, float sum, int slots) {
  const float mean = Single(sum / static_cast<double>(slots));
  config.Table[channel].CurrentReading = mean;
  config.History.At(channel, 0) = mean;
  return mean;
}

// Population standard deviation around the stored fifty-scan mean, squares summed into a single.
float Spread(const ValueHistory& history, float mean) {
  float squares = 0.0F;
  for (int slot = 0; slot < kLongMeanSlots; ++slot) {
    const double deviation = static_cast<double>(history.At(kInputPowerChannel, slot)) - mean;
    squares = Single(squares + deviation * deviation);
  }
  return Single(std::sqrt(squares / static_cast<double>(kLongMeanSlots)));
}

void ComputeInputPowerStatistics(ChannelConfiguration& config) {
  const PowerSums sums = SumInputPower(config.History);
  StoreMean(config, kTenScanMeanChannel, sums.short_sum, kShortMeanSlots);
  const float mean = StoreMean(config, kFiftyScanMeanChannel, sums.long_sum, kLongMeanSlots);
  config.History.At(kFiftyScanSpreadChannel, 0) = Spread(config.History, mean);
}

}  // namespace

float EngineeringValue(float reading, const channels::ChannelRecord& row) {
  return Single(static_cast<double>(reading) / kCountFullScale * row.ScaleFactor - row.OffsetVolts);
}

void ShiftValueHistory(ValueHistory& history) { history.Shift(); }

void ComputeScanValues(ChannelConfiguration& config, ScanState& state,
                       const settings::RunSettings& settings, io::Speaker& speaker) {
  ShiftValueHistory(config.History);
  speaker.Tone(kStartToneHz, kStartToneTicks);
  ComputeEngineeringValues(config);
  ComputeInputPower(config, state);
  ComputeEnergyBalance(config, state, settings);
  ComputeUndisplayedResult(config);
  ComputeInputPowerStatistics(config);
  speaker.Tone(kEndToneHz, kEndToneTicks);
}

}  // namespace veltrane::records
