// SPDX-License-Identifier: MIT
// What the live view costs the main loop for each record shown: the values as JSON and the
// record's Prometheus gauges, both made on the program's thread before they are handed over.
#include <benchmark/benchmark.h>

#include "display/live_record_json.h"
#include "display/live_record_metrics.h"

namespace {

using veltrane::channels::ChannelConfiguration;

// Every displayed channel named, with a unit and limits and a value, as a rig's would be.
ChannelConfiguration NamedChannels() {
  ChannelConfiguration config;
  for (int channel = 0; channel < veltrane::channels::kDisplayedChannelCount; ++channel) {
    config.Table[channel].ShortSymbolName = "CH" + std::to_string(channel);
    config.Table[channel].LongSymbolName = "Channel number " + std::to_string(channel);
    config.Limits[channel] = {"K", -1.0 * channel, 1.5 * channel};
    config.History.At(channel, 0) = 0.123456F * static_cast<float>(channel);
  }
  return config;
}

void BM_LiveRecordJson(benchmark::State& state) {
  const ChannelConfiguration config = NamedChannels();
  const veltrane::records::DataRecord record;
  veltrane::settings::RunSettings settings;
  const veltrane::records::ScanState scan;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        veltrane::display::LiveRecordJson(record, settings, config, scan, false));
  }
}
BENCHMARK(BM_LiveRecordJson);

void BM_LiveRecordMetrics(benchmark::State& state) {
  const ChannelConfiguration config = NamedChannels();
  const veltrane::records::DataRecord record;
  veltrane::settings::RunSettings settings;
  const veltrane::records::ScanState scan;
  std::uint64_t shown = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        veltrane::display::LiveRecordMetrics(record, settings, config, scan, ++shown));
  }
}
BENCHMARK(BM_LiveRecordMetrics);

}  // namespace
