// SPDX-License-Identifier: MIT
// A heat-step run on the rig model: the rig cold at its bath, a heat programme switched on as the
// run starts, stepped at every 10-second tick of the run clock through the program's own
// programme code and loaded as the program loads it, the cell following the heaters between
// ticks, a scan every display interval. Nothing else changes and nothing wanders, so what a
// calibration finds is the rig's own constants. Deterministic for a seed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/rig/rig_constants.h"
#include "board/rig/rig_model.h"
#include "board/rig/rig_random.h"
#include "channels/channel_table.h"
#include "heat/heat_programme.h"
#include "settings/run_settings.h"

namespace veltrane::simulate {

// A level the programme loaded: at which run clock, before which scan (counted from 1), at what
// part of the set power, with the volts of the eight outputs (72 first).
struct ProgrammeLevel {
  std::int32_t elapsed_seconds = 0;
  std::int64_t before_scan = 1;
  double power_part = 1.0;
  std::array<float, channels::kOutputChannelCount> output_volts{};
};

class HeatStepRun {
 public:
  // `table`: the constants whose output set voltages the programme scales. `balance_time`: the
  // programme's BalanceTime (HiLo, SawTooth) or RandomHeatSeconds.
  HeatStepRun(heat::HeatProgramme programme, std::int16_t balance_time,
              const channels::ChannelTable& table, const board::RigConstants& rig,
              std::uint64_t seed, std::int16_t display_interval);

  // Moves on to the next scan.
  void Advance();

  double Seconds() const { return inputs_.seconds; }
  double Volts(int channel) const { return volts_[static_cast<std::size_t>(channel)]; }
  double GasValue() const;
  const std::string& Note() const { return note_; }
  // Every level loaded so far, in order.
  const std::vector<ProgrammeLevel>& Levels() const { return levels_; }

 private:
  void Tick();
  void StepProgramme();
  void Measure();

  const channels::ChannelTable& table_;
  settings::RunSettings settings_;
  heat::HeatProgrammeState programme_;
  std::int16_t display_interval_;
  board::RigRandom random_;
  double noise_volts_;
  board::RigInputs inputs_;
  board::CellState cell_;
  std::int64_t scans_ = 0;
  std::array<double, channels::kConverterInputCount> volts_{};
  std::vector<ProgrammeLevel> levels_;
  std::string note_;
};

}  // namespace veltrane::simulate
