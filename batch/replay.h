// SPDX-License-Identifier: MIT
// The batch replay: a data file run through the program's own replay code, one record per display
// step, as fast as the machine goes, with its computed values as CSV and the run display after the
// last record as a picture or as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/channel_choice.h"
#include "batch/command_output.h"
#include "batch/record_stream.h"
#include "settings/run_settings.h"
#include "tables/replay_csv.h"

namespace veltrane::batch {

struct ReplayOptions {
  std::string data_file;  // host paths
  std::string constants_file;
  std::int16_t display_interval = 60;
  float refrig_power = settings::kStartRefrigPwr;
  std::string csv_file;               // empty: no CSV
  std::string png_file;               // empty: no picture; "-": to standard output
  std::string hdf5_file;              // empty: no HDF5 file
  bool screen_text = false;           // the run display's text rows to the screen-text output
  std::int64_t from = 1;              // first record, 1-based
  std::optional<std::int64_t> count;  // at most this many records; none: to the end of the file
  std::optional<records::CivilSeconds> since;  // only records dated at or after
  std::optional<records::CivilSeconds> until;  // only records dated at or before
  bool strict = false;                         // a damaged data file is refused (see Damage)
  std::vector<ChannelChoice> channels;  // the CSV's channel columns in order; all of 0..71 if none
  bool names = false;                   // head the CSV's channel columns with their short names
  bool units = false;     // the units of the .LIM file beside the constants, in the outputs
  bool comments = false;  // a comment column in the CSV, a comment dataset in the HDF5 file
  int jobs = 1;           // threads at work on the CSV: one computes, the others print rows
};

// Takes each record's row as the replay makes it, besides the outputs the options ask for: the
// plot gathers its points this way. Start comes once, with the constants the replay loaded, before
// the first row; the row's views last until the next record.
class ReplayRowSink {
 public:
  virtual ~ReplayRowSink() = default;
  virtual void Start(const channels::ChannelTable& table) = 0;
  virtual void Take(const tables::ReplayRow& row) = 0;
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

// Replays the records of the range, stopping at the end of the file. The run display is drawn only
// when a picture or the screen text is asked for. Outputs appear only when the whole replay has
// succeeded: the CSV, the HDF5 file and the picture through temporary files renamed into place,
// and at the end what goes to `standard_out`: the picture for a png_file of "-", the screen text
// (43 lines). Raises RuntimeError carrying the file name.
ReplaySummary ReplayDataFile(const ReplayOptions& options, CommandOutput& standard_out,
                             ReplayRowSink* sink = nullptr);

}  // namespace veltrane::batch
