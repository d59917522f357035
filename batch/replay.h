// SPDX-License-Identifier: MIT
// The batch replay: a data file run through the program's own replay code, one record per display
// step, as fast as the machine goes, each record's row handed to the row sinks, and the run
// display after the last record as a picture or as text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "batch/command_output.h"
#include "batch/record_stream.h"
#include "batch/replay_row.h"
#include "settings/run_settings.h"

namespace veltrane::batch {

struct ReplayOptions {
  std::string data_file;  // host paths
  std::string constants_file;
  std::optional<std::int16_t> display_interval;  // none: the data file's run clock step
  float refrig_power = settings::kStartRefrigPwr;
  std::string png_file;               // empty: no picture; "-": to standard output
  bool screen_text = false;           // the run display's text rows to the screen-text output
  std::int64_t from = 1;              // first record, 1-based
  std::optional<std::int64_t> count;  // at most this many records; none: to the end of the file
  std::optional<records::CivilSeconds> since;  // only records dated at or after
  std::optional<records::CivilSeconds> until;  // only records dated at or before
  bool strict = false;                         // a damaged data file is refused (see Damage)
  std::string where;  // only the rows this holds for reach the sinks (see RowFilter); empty: all
};

// What a replay did, for saying so when it writes nothing else.
struct ReplaySummary {
  std::string data_name;  // the data file as messages name it
  std::int64_t first_record = 1;
  std::int64_t records = 0;
  std::int32_t first_clock = 0;  // the run clock of the first and the last record replayed
  std::int32_t last_clock = 0;
  double joules_in = 0.0;  // JoulesIn and JoulesOut of every record, summed
  double joules_out = 0.0;
  float joule_sum_of_run = 0.0F;  // channel 69 after the last record, in kJ
};

// Two lines: the records replayed and the run clock they cover; the sums of the energies.
std::string ReplaySummaryText(const ReplaySummary& summary);

// Replays the records of the range, stopping at the end of the file, and hands each row to the
// sinks in their order; the display interval is the file's step unless one is asked for (see
// ReplayDisplayInterval). The run display is drawn only when a picture or the screen text is asked
// for. Outputs appear only when the whole replay has succeeded: the picture file first, then the
// sinks finish in their order (one that may write to standard output comes last: what reaches it
// cannot be taken back), and at the end what goes to `standard_out`: the picture for a png_file of
// "-", the screen text (43 lines). Raises RuntimeError carrying the file name.
ReplaySummary ReplayDataFile(const ReplayOptions& options, CommandOutput& standard_out,
                             std::span<ReplayRowSink* const> sinks = {});

}  // namespace veltrane::batch
