// SPDX-License-Identifier: MIT
// The per-scan computation, step by step: shift, engineering values, input power, energy balance,
// then the running mean and spread of the input power.
#include "records/scan_computations.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "channels/layout/channel_layout.h"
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

// The refrigerator's power curve; the program has always used these singles, not the decimals.
constexpr float kRefrigeratorSlope = 0.0811299979686737F;
constexpr float kRefrigeratorBase = 8.096599578857422F;
constexpr double kJoulesPerUnitOf13 = 1950.0;
constexpr double kJoulesPerKilojoule = 1000.0;
constexpr std::size_t kMeasuredPowerTermCount = 3;  // the terms that are not always 0
constexpr int kShortMeanSlots = 10;
constexpr int kLongMeanSlots = 50;

constexpr int kStartToneHz = 200;
constexpr double kStartToneTicks = 2.0;
constexpr int kEndToneHz = 400;
constexpr double kEndToneTicks = 1.0;

float Single(double value) { return static_cast<float>(value); }

// The current value of a channel, widened for the arithmetic of a formula.
double V(const ValueHistory& history, int channel) { return history.At(channel, 0); }

void ComputeEngineeringValues(ChannelConfiguration& config, const RecordCounts* counts) {
  if (counts != nullptr) {
    ConvertCounts(counts->counts, counts->constants,
                  config.history.Slot(0).first<channels::kConverterInputCount>());
    return;
  }
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    const channels::ChannelRecord& row = config.table[channel];
    config.history.At(channel, 0) = EngineeringValue(row.CurrentReading, row);
  }
}

// Terms 1 to 3 come from the measured channels; terms 4 to 10 stay 0. Rows 65 and 66 show terms 6
// and 5.
void ComputeInputPower(ChannelConfiguration& config, ScanState& state) {
  ValueHistory& history = config.history;
  std::array<float, kInputPowerTermCount>& terms = state.InputPowerTerms;
  terms.fill(0.0F);
  const double return_volts = V(history, channels::kHeaterReturnChannel);
  terms[0] = Single((V(history, channels::kHeater1VoltsChannel) - return_volts) *
                    V(history, channels::kHeater1CurrentChannel));
  terms[1] = Single((V(history, channels::kHeater2VoltsChannel) - return_volts) *
                    V(history, channels::kHeater2CurrentChannel));
  terms[2] = Single((V(history, channels::kHeater3VoltsChannel) - return_volts) *
                    V(history, channels::kHeater3CurrentChannel));
  // The terms are summed in order; the sum stops after the last measured one, as adding the zeros
  // after it changes no bit (a sum begun at +0 is never -0).
  double total = 0.0;
  for (std::size_t term = 0; term < kMeasuredPowerTermCount; ++term) total += terms[term];
  const float power = Single(total);
  config.table[kInputPowerChannel].CurrentReading = power;
  history.At(kInputPowerChannel, 0) = power;
  history.At(kPowerTerm6Channel, 0) = terms[5];
  config.table[kPowerTerm5Channel].CurrentReading = terms[4];
  history.At(kPowerTerm5Channel, 0) = terms[4];
}

void ComputeEnergyBalance(ChannelConfiguration& config, ScanState& state,
                          const settings::RunSettings& settings) {
  ValueHistory& history = config.history;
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
  config.table[kJouleSumChannel].CurrentReading = joule_sum;
  state.PreviousValue13 = history.At(kCellTemperatureChannel, 0);
}

void ComputeUndisplayedResult(ChannelConfiguration& config) {
  const ValueHistory& history = config.history;
  config.table[kUndisplayedResultChannel].CurrentReading = Single(
      (V(history, channels::kHeater2VoltsChannel) - V(history, channels::kHeater1VoltsChannel)) *
      V(history, channels::kHeater2CurrentChannel));
}

// Several scans' statistics side by side: each scan's sums are a chain of fifty dependent
// roundings, which no reordering may shorten, but the chains of different scans are independent.
// Lane j is the scan of slot j and takes the input power of slots j..j+49. The means' sums go four
// lanes to a vector, the squares and the divisions two (the width at which every x86-64 converts
// between singles and doubles in one step); each lane's arithmetic is the scalar arithmetic of the
// formulas.
constexpr std::size_t kSumLanesPerVector = 4;
constexpr std::size_t kLanesPerVector = 2;
using Sums = float __attribute__((vector_size(sizeof(float) * kSumLanesPerVector)));
using Singles = float __attribute__((vector_size(sizeof(float) * kLanesPerVector)));
using Doubles = double __attribute__((vector_size(sizeof(double) * kLanesPerVector)));

// Each of `singles` divided by `divisor` in double, rounded to a single, into `quotients`.
template <std::size_t Lanes>
void DivideEach(const std::array<float, Lanes>& singles, double divisor,
                std::array<float, Lanes>& quotients) {
  for (std::size_t lane = 0; lane < Lanes; lane += kLanesPerVector) {
    Singles pair;
    std::memcpy(&pair, &singles[lane], sizeof pair);
    const Singles quotient =
        __builtin_convertvector(__builtin_convertvector(pair, Doubles) / divisor, Singles);
    std::memcpy(&quotients[lane], &quotient, sizeof quotient);
  }
}

template <std::size_t Lanes>
struct PowerStatisticsOfScans {
  static_assert(Lanes % kLanesPerVector == 0);
  static constexpr std::size_t kVectors = Lanes / kLanesPerVector;
  // Two lanes take one vector of two for their sums.
  using LaneSums = std::conditional_t<Lanes % kSumLanesPerVector == 0, Sums, Singles>;
  static constexpr std::size_t kLanesPerSumVector = sizeof(LaneSums) / sizeof(float);
  static constexpr std::size_t kSumVectors = Lanes / kLanesPerSumVector;

  explicit PowerStatisticsOfScans(const ValueHistory& history) {
    std::array<float, Lanes + kLongMeanSlots - 1> power;
    std::array<double, Lanes + kLongMeanSlots - 1> widened;
    for (std::size_t slot = 0; slot < power.size(); ++slot) {
      power[slot] = history.At(kInputPowerChannel, static_cast<int>(slot));
      widened[slot] = power[slot];
    }
    WorkOutMeans(power);
    WorkOutSpread(widened);
  }

  // Slots summed one at a time into a single, as the means have always been; the ten-scan sum is
  // the same sum after ten slots.
  void WorkOutMeans(const std::array<float, Lanes + kLongMeanSlots - 1>& power) {
    std::array<LaneSums, kSumVectors> short_sums{};
    std::array<LaneSums, kSumVectors> long_sums{};
    for (std::size_t slot = 0; slot < kLongMeanSlots; ++slot) {
      for (std::size_t vector = 0; vector < kSumVectors; ++vector) {
        LaneSums slots;
        std::memcpy(&slots, &power[slot + vector * kLanesPerSumVector], sizeof slots);
        long_sums[vector] += slots;
      }
      if (slot == kShortMeanSlots - 1) short_sums = long_sums;
    }
    std::array<float, Lanes> sum;
    std::memcpy(sum.data(), short_sums.data(), sizeof sum);
    DivideEach(sum, kShortMeanSlots, short_mean);
    std::memcpy(sum.data(), long_sums.data(), sizeof sum);
    DivideEach(sum, kLongMeanSlots, long_mean);
  }

  // Population standard deviation around the fifty-scan mean, squares summed into a single.
  void WorkOutSpread(const std::array<double, Lanes + kLongMeanSlots - 1>& power) {
    std::array<Doubles, kVectors> mean{};
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      mean[lane / kLanesPerVector][lane % kLanesPerVector] = long_mean[lane];
    }
    std::array<Singles, kVectors> squares{};
    for (std::size_t slot = 0; slot < kLongMeanSlots; ++slot) {
      for (std::size_t vector = 0; vector < kVectors; ++vector) {
        Doubles deviation;
        std::memcpy(&deviation, &power[slot + vector * kLanesPerVector], sizeof deviation);
        deviation -= mean[vector];
        const Doubles sum =
            __builtin_convertvector(squares[vector], Doubles) + deviation * deviation;
        squares[vector] = __builtin_convertvector(sum, Singles);
      }
    }
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      const float sum = squares[lane / kLanesPerVector][lane % kLanesPerVector];
      spread[lane] = Single(std::sqrt(sum / static_cast<double>(kLongMeanSlots)));
    }
  }

  std::array<float, Lanes> short_mean{};
  std::array<float, Lanes> long_mean{};
  std::array<float, Lanes> spread{};
};

// The statistics of the scans of slots 0..scans-1 into the history, the latest scan's means into
// the table too.
template <std::size_t Lanes>
void StorePowerStatistics(ChannelConfiguration& config, int scans) {
  const PowerStatisticsOfScans<Lanes> statistics(config.history);
  for (int slot = 0; slot < scans; ++slot) {
    const auto lane = static_cast<std::size_t>(slot);
    config.history.At(kTenScanMeanChannel, slot) = statistics.short_mean[lane];
    config.history.At(kFiftyScanMeanChannel, slot) = statistics.long_mean[lane];
    config.history.At(kFiftyScanSpreadChannel, slot) = statistics.spread[lane];
  }
  config.table[kTenScanMeanChannel].CurrentReading = statistics.short_mean[0];
  config.table[kFiftyScanMeanChannel].CurrentReading = statistics.long_mean[0];
}

}  // namespace

float EngineeringValue(float reading, const channels::ChannelRecord& row) {
  return Single(static_cast<double>(reading) / channels::kCountsPerFullScale * row.ScaleFactor -
                row.OffsetVolts);
}

void ShiftValueHistory(ValueHistory& history) { history.Shift(); }

void ComputeScanValues(ChannelConfiguration& config, ScanState& state,
                       const settings::RunSettings& settings, io::Speaker& speaker,
                       PowerStatistics statistics, const RecordCounts* counts) {
  ShiftValueHistory(config.history);
  speaker.Tone(kStartToneHz, kStartToneTicks);
  ComputeEngineeringValues(config, counts);
  ComputeInputPower(config, state);
  ComputeEnergyBalance(config, state, settings);
  ComputeUndisplayedResult(config);
  if (statistics == PowerStatistics::Now) StorePowerStatistics<kLanesPerVector>(config, 1);
  speaker.Tone(kEndToneHz, kEndToneTicks);
}

void ComputeLaterPowerStatistics(ChannelConfiguration& config, int scans) {
  assert(scans >= 1 && scans <= kMostLaterPowerStatistics);
  if (scans <= static_cast<int>(kLanesPerVector)) {
    StorePowerStatistics<kLanesPerVector>(config, scans);
  } else if (scans <= kMostLaterPowerStatistics / 2) {
    StorePowerStatistics<kMostLaterPowerStatistics / 2>(config, scans);
  } else {
    StorePowerStatistics<kMostLaterPowerStatistics>(config, scans);
  }
}

}  // namespace veltrane::records
