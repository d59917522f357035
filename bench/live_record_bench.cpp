// SPDX-License-Identifier: MIT
// What the live view costs for each record shown: on the main loop, the copy of the record's values
// and the record's Prometheus gauges; on the server, the values' JSON and CSV, made only for a
// record a client asks for.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "display/live_record.h"
#include "display/live_record_json.h"
#include "display/live_record_metrics.h"

namespace {

using veltrane::channels::ChannelConfiguration;

// Every displayed channel named, with a unit and limits and a value, as a rig's would be.
ChannelConfiguration NamedChannels() {
  ChannelConfiguration config;
  for (int channel = 0; channel < veltrane::channels::kDisplayedChannelCount; ++channel) {
    config.table[channel].ShortSymbolName = "CH" + std::to_string(channel);
    config.table[channel].LongSymbolName = "Channel number " + std::to_string(channel);
    config.limits[channel] = {"K", -1.0 * channel, 1.5 * channel};
    config.history.At(channel, 0) = 0.123456F * static_cast<float>(channel);
  }
  return config;
}

// The main loop's part of the values: the copy each record shown hands over (the channels' names
// and limits unchanged since the record before, as through a run).
void BM_KeepLiveRecord(benchmark::State& state) {
  const ChannelConfiguration config = NamedChannels();
  const veltrane::records::DataRecord record;
  veltrane::settings::RunSettings settings;
  const veltrane::records::ScanState scan;
  std::shared_ptr<const veltrane::display::LiveChannels> kept;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        veltrane::display::KeepLiveRecord(record, settings, config, scan, false, kept));
  }
}
BENCHMARK(BM_KeepLiveRecord);

// The server's part, once for each record a client asks for: the JSON, and the CSV made from it.
void BM_LiveRecordJsonAndCsv(benchmark::State& state) {
  const ChannelConfiguration config = NamedChannels();
  veltrane::settings::RunSettings settings;
  std::shared_ptr<const veltrane::display::LiveChannels> kept;
  const veltrane::display::LiveRecord live =
      veltrane::display::KeepLiveRecord({}, settings, config, {}, false, kept);
  const bool csv = state.range(0) != 0;
  for (auto _ : state) {
    std::string json = veltrane::display::LiveRecordJson(live);
    if (csv) json = veltrane::display::LiveRecordCsv(json);
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_LiveRecordJsonAndCsv)->ArgName("csv")->Arg(0)->Arg(1);

void BM_LiveRecordMetrics(benchmark::State& state) {
  const ChannelConfiguration config = NamedChannels();
  const veltrane::settings::RunSettings settings;
  std::shared_ptr<const veltrane::display::LiveChannels> kept;
  veltrane::display::LiveRecord live =
      veltrane::display::KeepLiveRecord({}, settings, config, {}, false, kept);
  live.rig = "VTCONS";
  for (auto _ : state) {
    benchmark::DoNotOptimize(veltrane::display::LiveRecordMetrics(live));
  }
}
BENCHMARK(BM_LiveRecordMetrics);

}  // namespace
