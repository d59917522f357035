// SPDX-License-Identifier: MIT
// veltrane-data plot of a simulated day of a million records: two channels and the energy balance,
// as PNG and as SVG (the replay included, the file written to /dev/null). The goal: a few seconds.
#include <benchmark/benchmark.h>

#include "bench/simulated_day.h"
#include "plot/plot_command.h"

namespace {

using veltrane::bench::Day;
using veltrane::bench::kRecords;

void PlotDay(benchmark::State& state, veltrane::plot::ChartFormat format) {
  veltrane::plot::PlotOptions options;
  options.replay.data_file = Day().DataFile();
  options.replay.constants_file = Day().ConstantsFile();
  options.channels = {13, 64};
  options.balance = true;
  options.output_file = "/dev/null";
  options.format = format;
  for (auto _ : state) veltrane::plot::PlotDataFile(options);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_PlotPng(benchmark::State& state) { PlotDay(state, veltrane::plot::ChartFormat::Png); }
BENCHMARK(BM_PlotPng)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PlotSvg(benchmark::State& state) { PlotDay(state, veltrane::plot::ChartFormat::Svg); }
BENCHMARK(BM_PlotSvg)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
