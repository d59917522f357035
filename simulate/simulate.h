// SPDX-License-Identifier: MIT
// Data files made by the rig model: a recorded day on the rig, one record per display interval,
// its counts made so that the program's conversion gives back the rig's volts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/rig/rig_constants.h"
#include "channels/channel_table.h"
#include "heat/heat_programme.h"
#include "records/data_record.h"
#include "records/record_timestamp.h"
#include "simulate/heat_step_run.h"

namespace veltrane::simulate {

// 1992-06-01T08:00:00, when the sample rig's run began.
inline constexpr records::CivilSeconds kStartOfTheSampleRun = 707385600;

struct SimulateOptions {
  std::string data_file;  // host path of the file to write
  std::int64_t records = 0;
  std::uint64_t seed = 1;
  std::string constants_file;          // empty: every input at scale factor 10, offset 0
  std::int16_t display_interval = 60;  // seconds between records, a positive multiple of 10
  records::CivilSeconds start = kStartOfTheSampleRun;  // the first record's date and time
};

// The rig the run is made on and what runs on it.
struct RigChoice {
  board::RigConstants constants;  // the rig's constants, the model's own where unset
  // A heat-step run (see heat_step_run.h) instead of a day of the operator's changes; its
  // BalanceTime (HiLo, SawTooth) or RandomHeatSeconds.
  std::optional<heat::HeatProgramme> programme;
  std::int16_t balance_time = 1200;
};

// What a simulation did besides its records: the levels its heat programme loaded.
struct SimulateResult {
  std::vector<ProgrammeLevel> levels;
};

// Writes the records one block at a time through a temporary file renamed over `data_file` when
// all are written. Raises RuntimeError carrying the file name: a constants file that cannot be
// read, a write that fails, or a run so long that its clock would not fit 32 bits (Refused).
// A heat-step run needs a constants file whose heater outputs have set voltages (Refused
// otherwise). A heat-step run's log is written beside the file (RUN7.DAT: RUN7.LOG) when the file
// is not standard output, replacing one there; a day replaces one there with its own.
SimulateResult SimulateDataFile(const SimulateOptions& options, const RigChoice& rig = {});

// The count whose engineering value (count / 32768 x ScaleFactor - OffsetVolts) comes nearest to
// `value`, held to the 16-bit range; 0 when the scale factor is 0 and no count makes a difference.
std::int16_t CountForValue(double value, const channels::ChannelRecord& row);

// The engineering value the program derives from a count, as a single.
float ValueOfCount(std::int16_t count, const channels::ChannelRecord& row);

}  // namespace veltrane::simulate
