// SPDX-License-Identifier: MIT
// One scan's engineering values and the calorimeter's energy balance: counts to values, the input
// power, the energy in and out over one display interval, the run's joule sum, and the mean and
// spread of the input power over the recent scans.
#pragma once

#include <array>

#include "channels/constants_file.h"
#include "channels/layout/channel_layout.h"
#include "channels/value_history.h"
#include "platform/io/speaker.h"
#include "records/converter_constants.h"
#include "settings/run_settings.h"

namespace veltrane::records {

inline constexpr int kInputPowerTermCount = 10;

// What the computation keeps between scans besides the history. All zero at start-up; nothing but
// ComputeScanValues changes it.
struct ScanState {
  float JoulesIn = 0.0F;
  float JoulesOut = 0.0F;
  float PreviousValue13 = 0.0F;  // channel 13's value at the end of the previous computation
  std::array<float, kInputPowerTermCount> InputPowerTerms{};
};

// The value of a converter channel whose CurrentReading is `reading` (a count), with the row's
// ScaleFactor and OffsetVolts, as the computation below stores it in slot 0.
float EngineeringValue(float reading, const channels::ChannelRecord& row);

// Every slot k of channels 0..71 takes the value of slot k - 1; slot 0 keeps its value.
void ShiftValueHistory(channels::ValueHistory& history);

// When the input power's means and spread are worked out: with the rest of the scan, or later for
// up to kMostLaterPowerStatistics scans at once by ComputeLaterPowerStatistics, which gives the
// same values in far less time a scan.
enum class PowerStatistics { Now, Later };
inline constexpr int kMostLaterPowerStatistics = 16;
// The display channels that hold them.
inline constexpr std::array<int, 3> kPowerStatisticsChannels = {channels::kTenScanMeanChannel,
                                                                channels::kFiftyScanMeanChannel,
                                                                channels::kFiftyScanSpreadChannel};

// A record's counts with its table's converter constants packed: the same values as the table's
// CurrentReading, ScaleFactor and OffsetVolts give after the record is unpacked, in a fraction of
// the time. For a replay whose table stays as it is from record to record (the batch's).
struct RecordCounts {
  const ConverterCounts& counts;
  const ConverterConstants& constants;
};

// Shifts the history, then turns CurrentReading of channels 0..63 (the converter counts) into slot
// 0 values with each channel's ScaleFactor and OffsetVolts (or `counts` with theirs), and derives
// channels 64..69 and 71, the current readings of 64, 66..69 and 80, JoulesIn, JoulesOut and
// PreviousValue13. Stored values are singles; each formula is worked in double. A 200 Hz tone of
// two ticks opens the work and a 400 Hz tone of one tick closes it. With PowerStatistics::Later the
// means and the spread (channels 67, 68 and 71, the current readings of 67 and 68) are left as the
// shift left them until ComputeLaterPowerStatistics; nothing else the computation makes depends on
// them.
void ComputeScanValues(channels::ChannelConfiguration& config, ScanState& state,
                       const settings::RunSettings& settings, io::Speaker& speaker,
                       PowerStatistics statistics = PowerStatistics::Now,
                       const RecordCounts* counts = nullptr);

// The means and the spread of the last `scans` computations (1 to kMostLaterPowerStatistics), all
// of them made with PowerStatistics::Later since the previous call: the scan of history slot j gets
// its values in slot j, and the latest one's means become the current readings of 67 and 68.
void ComputeLaterPowerStatistics(channels::ChannelConfiguration& config, int scans);

}  // namespace veltrane::records
