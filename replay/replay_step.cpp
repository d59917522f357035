// SPDX-License-Identifier: MIT
#include "replay/replay_step.h"

#include <optional>

#include "display/live_values.h"
#include "display/strip_chart.h"
#include "records/unpack_data_record.h"

namespace veltrane::replay {

namespace {

void ClearReadings(channels::ChannelTable& table, int first, int end) {
  for (int channel = first; channel < end; ++channel) table[channel].CurrentReading = 0.0F;
}

const records::DataRecord& ReadNext(const ReplayState& state, RecordSource& records,
                                    StepPoints& points) {
  const records::DataRecord& record = records.Read(state.settings.RecordNumber);
  ++state.settings.RecordNumber;
  points.Step();
  return record;
}

// Every channel's latest reading is cleared before the record is read; the converter rows, which
// the unpacking overwrites, only when the record is not unpacked after all (clearing them anyway
// would cost the batch replay a tenth of its time). A replay with its converter constants packed
// leaves the readings alone: it makes the values from the counts, and its readings are read by
// none.
const records::DataRecord& ReadAndUnpack(const ReplayState& state, RecordSource& records,
                                         StepPoints& points) {
  if (state.converter) {
    const records::DataRecord& record = ReadNext(state, records, points);
    records::UnpackDataRecordButCounts(record, state.settings, state.channels);
    return record;
  }
  channels::ChannelTable& table = state.channels.table;
  ClearReadings(table, channels::kConverterInputCount, channels::kChannelCount);
  try {
    const records::DataRecord& record = ReadNext(state, records, points);
    records::UnpackDataRecord(record, state.settings, state.channels);
    return record;
  } catch (...) {
    ClearReadings(table, 0, channels::kConverterInputCount);
    throw;
  }
}

void ShowNextRecord(const ReplayState& state, RecordSource& records, StepPoints& points) {
  const records::DataRecord& record = ReadAndUnpack(state, records, points);
  points.Step();
  const std::optional<records::RecordCounts> counts =
      state.converter ? std::optional<records::RecordCounts>({record.counts, *state.converter})
                      : std::nullopt;
  records::ComputeScanValues(state.channels, state.scan, state.settings, state.speaker,
                             state.statistics, counts ? &*counts : nullptr);
  points.Step();
  if (state.screen) display::ShowLiveValues(*state.screen, state.channels, state.settings);
  points.RecordShown(record);
}

void DrawChart(const ReplayState& state) {
  if (!state.screen) return;
  display::DrawStripChart(*state.screen, state.channels, state.scan, state.settings, state.clock);
}

}  // namespace

void EnterRunDisplay(screen::Screen& screen, const settings::RunSettings& settings) {
  screen.SetMode(screen::Mode::Text43);
  if (settings::IsColorMonitor(settings)) {
    screen.SetMode(screen::Mode::GraphicsColor);
    screen.SetForeground(7);
  } else {
    screen.SetMode(screen::Mode::GraphicsMono);
  }
}

void DrawRunDisplay(const ReplayState& state) {
  if (state.screen) display::ShowLiveValues(*state.screen, state.channels, state.settings);
  DrawChart(state);
}

void ScanStep(const ReplayState& state, RecordSource& records, StepPoints& points) {
  settings::RunSettings& settings = state.settings;
  if (settings.DisplayDue == 1) {
    ShowNextRecord(state, records, points);
    settings.DisplayDue = 0;
  }
  points.Step();
  // Tested after the step point, so a plot flag raised by the tick handler there is drawn in this
  // same call.
  if (settings.PlotDue == 1) {
    DrawChart(state);
    settings.PlotDue = 0;
  }
}

}  // namespace veltrane::replay
