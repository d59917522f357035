// SPDX-License-Identifier: MIT
// One step of a data file's replay, with no machine in it: the next record read, unpacked and
// computed, the live table redrawn, then the strip chart when the plot is due. The program runs it
// from its replay loop and lets its machine step between the stages; the batch tool runs it once a
// record and steps nowhere.
#pragma once

#include <cstdint>

#include "channels/constants_file.h"
#include "platform/io/speaker.h"
#include "platform/screen/screen.h"
#include "platform/time/clock.h"
#include "records/converter_constants.h"
#include "records/data_record.h"
#include "records/scan_computations.h"
#include "settings/run_settings.h"

namespace veltrane::replay {

// What a replay works on: the program's state, and the run display when one is drawn.
struct ReplayState {
  settings::RunSettings& settings;
  channels::ChannelConfiguration& channels;
  records::ScanState& scan;
  io::Speaker& speaker;      // the computation's tones
  screen::Screen* screen;    // none: the values are computed and nothing is drawn
  const time::Clock& clock;  // the date and time the chart's summary shows
  // Later only without a screen: the live table shows the means and the spread.
  records::PowerStatistics statistics = records::PowerStatistics::Now;
  // The table's converter constants packed, for a replay that keeps them as they are and reads no
  // channel's CurrentReading but those the computation makes (the batch's): each record's values
  // are made from its counts, and no reading is cleared or unpacked. None: the program's way.
  const records::ConverterConstants* converter = nullptr;
};

// The records of a data file by their 1-based number.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The record stays valid until the next Read.
  virtual const records::DataRecord& Read(std::int64_t number) = 0;
};

// The points between the stages of a step at which the program lets its machine take a step (the
// tick handler runs there); these take none.
class StepPoints {
 public:
  virtual ~StepPoints() = default;
  virtual void Step() {}
  // The record has been computed and shown in the live table.
  virtual void RecordShown(const records::DataRecord&) {}
};

// The run display's screen modes: the 43-row text mode first, then the colour graphics mode in
// colour 7 or the monochrome one.
void EnterRunDisplay(screen::Screen& screen, const settings::RunSettings& settings);

// The live table, then the chart: the run display as it is first drawn.
void DrawRunDisplay(const ReplayState& state);

// When DisplayDue is 1: every channel's latest reading cleared (see ReplayState::converter),
// record RecordNumber read (and RecordNumber counted on), unpacked, computed and shown in the live
// table. Then, when PlotDue is 1, the chart. Each flag is cleared after its work; a step point
// comes after the read, after the unpacking, after the computation and before the plot.
void ScanStep(const ReplayState& state, RecordSource& records, StepPoints& points);

}  // namespace veltrane::replay
