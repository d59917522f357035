// SPDX-License-Identifier: MIT
#include "simulate/heat_step_run.h"

#include "board/rig/output_counts.h"
#include "board/rig/rig_run.h"

namespace veltrane::simulate {

namespace {

// Drives the rig model under a heat programme and holds the volts of its latest scan. Construction
// loads the programme's level for clock 0 and makes the first scan; each later Advance ticks the
// clock to the next display interval and measures again. A new power part becomes output counts in
// the rig's inputs, which the cell follows from the next tick on.
constexpr std::int32_t kTickSeconds = 10;
constexpr double kStepsPerGasUnit = 70.0;

const char* ProgrammeName(heat::HeatProgramme programme) {
  switch (programme) {
    case heat::HeatProgramme::HiLo:
      return "HiLo";
    case heat::HeatProgramme::SawTooth:
      return "SawTooth";
    case heat::HeatProgramme::RandomHeat:
      return "RandomHeat";
    default:
      return "no";
  }
}

settings::RunSettings ProgrammeSettings(heat::HeatProgramme programme, std::int16_t balance_time) {
  settings::RunSettings settings;
  settings.BalanceTime = balance_time;
  settings.HiLoOn = programme == heat::HeatProgramme::HiLo ? 1 : 0;
  settings.SawToothOn = programme == heat::HeatProgramme::SawTooth ? 1 : 0;
  // Random heat also gets the time as RandomHeatSeconds, a field of its own.
  if (programme == heat::HeatProgramme::RandomHeat) {
    settings.RandomHeatOn = 1;
    settings.RandomHeatSeconds = balance_time;
  }
  return settings;
}

}  // namespace

// The table is held by reference, so the caller's table must outlive the run.
HeatStepRun::HeatStepRun(heat::HeatProgramme programme, std::int16_t balance_time,
                         const channels::ChannelTable& table, const board::RigConstants& rig,
                         std::uint64_t seed, std::int16_t display_interval)
    : table_(table),
      settings_(ProgrammeSettings(programme, balance_time)),
      display_interval_(display_interval),
      random_(seed),
      noise_volts_(board::NoiseVolts(rig)),
      note_(std::string(ProgrammeName(programme)) + " heat steps, balance time " +
            std::to_string(balance_time) + " s") {
  inputs_.rig = rig;
  inputs_.gas_steps = board::kGasBalanceSteps;
  StepProgramme();  // switched on as the run starts, at run clock 0
  Advance();
}

void HeatStepRun::Advance() {
  // Ticks at least once, so a clock already on a multiple of the interval still moves on. An
  // interval of 60 takes six ticks, which puts the first scan at clock 60.
  do {
    Tick();
  } while (static_cast<std::int64_t>(inputs_.seconds) % display_interval_ != 0);
  Measure();
  ++scans_;
}

double HeatStepRun::GasValue() const { return inputs_.gas_steps / kStepsPerGasUnit; }

// The cell follows the latches as they stood through the tick; then the programme steps, before
// the scan of the same moment, as the program's live tasks run before its scan.
void HeatStepRun::Tick() {
  cell_ = board::CellStateAfter(cell_, inputs_, kTickSeconds);
  inputs_.seconds += kTickSeconds;
  StepProgramme();
}

void HeatStepRun::StepProgramme() {
  const auto elapsed = static_cast<std::int32_t>(inputs_.seconds);
  const std::optional<double> part = heat::StepHeatProgramme(programme_, settings_, elapsed);
  // No new level: the outputs keep their counts.
  if (!part) return;
  // Scaled from the run's unchanged table each time, so the parts of successive levels do not
  // multiply up.
  const channels::ChannelTable loaded = heat::HeaterLoadTable(table_, *part);
  // The scan count rises only after a measurement, so the coming scan is one more: 1 for the level
  // loaded during construction.
  ProgrammeLevel level{elapsed, scans_ + 1, *part, {}};
  for (int output = 0; output < channels::kOutputChannelCount; ++output) {
    const float volts = loaded[channels::kFirstOutputChannel + output].OffsetVolts;
    level.output_volts[static_cast<std::size_t>(output)] = volts;
    inputs_.output_counts[static_cast<std::size_t>(output)] = board::DacCountOfVolts(volts);
  }
  levels_.push_back(level);
}

void HeatStepRun::Measure() {
  for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
    double volts = board::RigVolts(channel, inputs_, cell_);
    // The gas channel takes no noise and draws no random number; another draw here would shift the
    // noise of the channels and scans after it for the same seed.
    if (channel != channels::kGasSenseChannel) volts += noise_volts_ * random_.Normal();
    volts_[static_cast<std::size_t>(channel)] = volts;
  }
}

}  // namespace veltrane::simulate
