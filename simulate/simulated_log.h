// SPDX-License-Identifier: MIT
// The run log of a simulated run, as the program would have written it recording the run: the
// session (with the programme it starts under), each level the programme loaded, the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "heat/heat_programme.h"
#include "records/record_timestamp.h"
#include "simulate/heat_step_run.h"

namespace veltrane::simulate {

struct SimulatedLogRun {
  std::string data_file;  // as the session names it
  std::string constants_file;
  std::optional<heat::HeatProgramme> programme;  // none: a day of the operator's changes
  std::int16_t balance_time = 0;
  std::int16_t display_interval = 60;
  std::int64_t records = 0;
  records::CivilSeconds start = 0;  // the first record's date and time
};

// The log's rows under its header. The first record is dated `start` at one display interval on
// the run clock, as the data generator dates it; the log's times are given at +00:00.
std::string SimulatedRunLogText(const SimulatedLogRun& run,
                                const std::vector<ProgrammeLevel>& levels);

}  // namespace veltrane::simulate
