// SPDX-License-Identifier: MIT
#include "calibrate/run_series.h"

#include <array>

#include "batch/command_output.h"

namespace veltrane::calibrate {

namespace {

// The inputs the energy balance reads: flow, refrigerant, cell, the heaters' currents and volts.
constexpr std::array<int, 10> kBalanceInputs = {1, 5, 13, 8, 16, 18, 41, 43, 44, 55};
constexpr int kHighestCount = 32767;
constexpr int kLowestCount = -32767;  // -32768 too: the converter holds its counts to +-32767
constexpr int kCellChannel = 13;
constexpr int kInputPowerChannel = 64;

class SeriesSink final : public batch::ReplayRowSink {
 public:
  explicit SeriesSink(RunSeries& series) : series_(series) {}
  void Start(const channels::ChannelTable& /*table*/) override {}
  void Take(const batch::ReplayRow& row) override {
    BalancePoint point;
    point.record = row.record;
    point.elapsed_seconds = row.elapsed_seconds;
    point.date = std::string(row.date);
    point.time = std::string(row.time);
    point.cell = row.values[kCellChannel];
    point.input_power = row.values[kInputPowerChannel];
    point.joules_in = row.joules_in;
    point.joules_out = row.joules_out;
    series_.points.push_back(std::move(point));
    if (series_.overflow || row.counts == nullptr) return;
    for (const int channel : kBalanceInputs) {
      const int count = (*row.counts)[static_cast<std::size_t>(channel)];
      if (count >= kHighestCount || count <= kLowestCount) {
        series_.overflow = Overflow{channel, row.record};
        return;
      }
    }
  }

 private:
  RunSeries& series_;
};

}  // namespace

RunSeries ReadRunSeries(const batch::ReplayOptions& options) {
  RunSeries series;
  series.refrig_power = options.refrig_power;
  SeriesSink sink(series);
  batch::ReplayRowSink* sinks[] = {&sink};
  // Nothing reaches standard output: no picture and no screen text are asked for.
  const std::unique_ptr<batch::CommandOutput> standard_out = batch::OpenCommandOutput("");
  series.data_name = batch::ReplayDataFile(options, *standard_out, sinks).data_name;
  return series;
}

}  // namespace veltrane::calibrate
