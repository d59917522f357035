// SPDX-License-Identifier: MIT
// Speed of the replay's work: the computation of one record, as the program makes it and as the
// batch replay makes it (from the record's counts and the constants packed, the means and spread
// of sixteen records at once), and one full redraw of the strip chart.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "display/strip_chart.h"
#include "records/converter_constants.h"
#include "records/data_record.h"
#include "records/scan_computations.h"

namespace {

using veltrane::channels::ChannelConfiguration;

// Counts spread over the converter's range, scale factors and offsets like the sample rig's.
ChannelConfiguration RigLikeChannels() {
  ChannelConfiguration config;
  std::mt19937 random(1992);
  std::uniform_int_distribution<int> count(-32768, 32767);
  for (int channel = 0; channel < veltrane::channels::kConverterInputCount; ++channel) {
    config.table[channel].ScaleFactor = 10.0F;
    config.table[channel].OffsetVolts = 0.01F * static_cast<float>(channel % 7);
    config.table[channel].CurrentReading = static_cast<float>(count(random));
  }
  return config;
}

// Argument: the program's way (0), each record's means and spread worked out with it, or the
// batch's (1), the values made from the counts and the means and spread left for later and worked
// out for sixteen records at once. An iteration is sixteen records; the counter "record" is the
// time of one.
void BM_ComputeScanValues(benchmark::State& state) {
  using veltrane::records::PowerStatistics;
  ChannelConfiguration config = RigLikeChannels();
  veltrane::records::ScanState scan;
  veltrane::settings::RunSettings settings;
  veltrane::settings::SetStartValues(settings);
  veltrane::io::SilentSpeaker speaker;
  const bool batch = state.range(0) != 0;
  const PowerStatistics statistics = batch ? PowerStatistics::Later : PowerStatistics::Now;
  veltrane::records::ConverterCounts counts;
  for (int channel = 0; channel < veltrane::channels::kConverterInputCount; ++channel) {
    counts[static_cast<std::size_t>(channel)] =
        static_cast<std::int16_t>(config.table[channel].CurrentReading);
  }
  const veltrane::records::ConverterConstants packed =
      veltrane::records::PackConverterConstants(config.table);
  const veltrane::records::RecordCounts record_counts{counts, packed};
  constexpr int kAtOnce = veltrane::records::kMostLaterPowerStatistics;
  for (auto _ : state) {
    for (int record = 0; record < kAtOnce; ++record) {
      veltrane::records::ComputeScanValues(config, scan, settings, speaker, statistics,
                                           batch ? &record_counts : nullptr);
    }
    if (statistics == PowerStatistics::Later) {
      veltrane::records::ComputeLaterPowerStatistics(config, kAtOnce);
    }
    benchmark::DoNotOptimize(config.history.At(71, 0));
  }
  state.SetItemsProcessed(state.iterations() * kAtOnce);
  state.counters["record"] = benchmark::Counter(
      kAtOnce, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComputeScanValues)->ArgNames({"later"})->DenseRange(0, 1);

// Argument: how many channels are plotted (the sample rig plots 8; 72 is the most).
void BM_DrawStripChart(benchmark::State& state) {
  ChannelConfiguration config = RigLikeChannels();
  veltrane::records::ScanState scan;
  veltrane::settings::RunSettings settings;
  veltrane::settings::SetStartValues(settings);
  settings.MonitorMode = -1;
  veltrane::io::SilentSpeaker speaker;
  for (int record = 0; record < veltrane::channels::kHistorySlots; ++record) {
    veltrane::records::ComputeScanValues(config, scan, settings, speaker);
  }
  for (int channel = 0; channel < static_cast<int>(state.range(0)); ++channel) {
    config.table[channel].PlotColor = static_cast<float>(channel % 15 + 1);
    config.table[channel].PlotFullScale = 5.0F;
  }
  veltrane::screen::Screen screen;
  screen.SetMode(veltrane::screen::Mode::GraphicsColor);
  veltrane::time::VirtualClock clock;
  for (auto _ : state) {
    veltrane::display::DrawStripChart(screen, config, scan, settings, clock);
    benchmark::DoNotOptimize(screen.PixelAt(639, 249));
  }
}
BENCHMARK(BM_DrawStripChart)->Arg(8)->Arg(72)->Unit(benchmark::kMicrosecond);

}  // namespace
