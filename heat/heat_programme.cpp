// SPDX-License-Identifier: MIT
#include "heat/heat_programme.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "channels/layout/channel_layout.h"

namespace veltrane::heat {

namespace {

// Decides at a step of the run clock whether the heaters need a new power level, and works out the
// voltages that give it. StepHeatProgramme picks the active programme, notes when it took over and
// takes a factor from the random draw or from ProgrammePowerFactor. HeaterLoadTable turns such a
// factor into output voltages. The state passed in carries the last factor and the random sequence
// between steps.
constexpr std::array<int, 3> kHeaterOutputs = {channels::kHeater1OutputChannel,
                                               channels::kHeater2OutputChannel,
                                               channels::kHeater3OutputChannel};
constexpr double kLowPart = 0.5;
constexpr double kHighPart = 1.5;
constexpr int kRandomLevels = 7;  // 0.25, 0.5, ... 1.75
constexpr double kRandomStep = 0.25;
constexpr float kConverterVolts = 10.0F;

// splitmix64: a level drawn from the run's own generator, so a run is repeatable.
std::uint64_t NextBits(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31U);
}

// Draws 1 to 7 quarters. A repeat of the current factor moves up one step, and 1.75 wraps to 0.25.
// Multiples of 0.25 are exact in binary, so the equality test is reliable.
double NextRandomLevel(HeatProgrammeState& state) {
  double level =
      kRandomStep * static_cast<double>(1 + NextBits(state.random_state) % kRandomLevels);
  if (level == state.power_factor) {
    level = level + kRandomStep > kRandomStep * kRandomLevels ? kRandomStep : level + kRandomStep;
  }
  return level;
}

// The run clock's distance from the programme's start as a place in a cycle of `period` seconds.
std::int64_t PhaseIn(std::int64_t seconds, std::int64_t period) {
  // The remainder takes the sign of `seconds`, so the period is added before a second remainder:
  // -3 in a period of 10 gives 7. The period must not be 0.
  return ((seconds % period) + period) % period;
}

}  // namespace

HeatProgramme ActiveHeatProgramme(const settings::RunSettings& settings) {
  // Requiring a positive period also keeps the divisor in PhaseIn above 0.
  if (settings.RandomHeatOn != 0 && settings.RandomHeatSeconds > 0)
    return HeatProgramme::RandomHeat;
  if (settings.SawToothOn != 0) return HeatProgramme::SawTooth;
  if (settings.HiLoOn != 0) return HeatProgramme::HiLo;
  return HeatProgramme::None;
}

double ProgrammePowerFactor(HeatProgramme programme, std::int32_t seconds,
                            std::int16_t balance_time) {
  // Widened first, so that even -32768 has a positive magnitude; a negative time counts as its
  // size.
  const std::int64_t hold = std::abs(static_cast<std::int64_t>(balance_time));
  if (hold == 0) return 1.0;
  const std::int64_t phase = PhaseIn(seconds, 2 * hold);
  switch (programme) {
    case HeatProgramme::SawTooth: {
      // With a hold of 100, phase 150 gives 50 climbed, hence a factor of 1.0 on the way down.
      const std::int64_t climbed = phase < hold ? phase : 2 * hold - phase;
      return kLowPart +
             (kHighPart - kLowPart) * static_cast<double>(climbed) / static_cast<double>(hold);
    }
    case HeatProgramme::HiLo:
      return phase < hold ? kHighPart : kLowPart;
    default:
      return 1.0;
  }
}

std::optional<double> StepHeatProgramme(HeatProgrammeState& state,
                                        const settings::RunSettings& settings,
                                        std::int32_t elapsed) {
  const HeatProgramme active = ActiveHeatProgramme(settings);
  const bool took_over = active != state.programme;
  if (took_over) {
    state.programme = active;
    state.programme_start = elapsed;
  }
  if (active == HeatProgramme::None) return std::nullopt;
  const std::int64_t since = static_cast<std::int64_t>(elapsed) - state.programme_start;
  double factor = state.power_factor;
  if (active == HeatProgramme::RandomHeat) {
    if (took_over || PhaseIn(since, settings.RandomHeatSeconds) == 0)
      factor = NextRandomLevel(state);
  } else {
    factor = ProgrammePowerFactor(active, static_cast<std::int32_t>(since), settings.BalanceTime);
  }
  // Until a first level has been given out, even a factor equal to the initial 1.0 is returned.
  if (state.heaters_driven && factor == state.power_factor) return std::nullopt;
  state.power_factor = factor;
  state.heaters_driven = true;
  return factor;
}

channels::ChannelTable HeaterLoadTable(const channels::ChannelTable& table, double power_factor) {
  // Working on a copy leaves the set voltages intact, so successive factors do not compound.
  channels::ChannelTable loaded = table;
  for (const int channel : kHeaterOutputs) {
    // Power goes with the square of the voltage: 9 V at 1.5 becomes about 11.02 V, then is held at
    // 10 V.
    const double volts = loaded[channel].OffsetVolts * std::sqrt(power_factor);
    loaded[channel].OffsetVolts =
        std::clamp(static_cast<float>(volts), -kConverterVolts, kConverterVolts);
  }
  return loaded;
}

}  // namespace veltrane::heat
