// veltrane-data replay of a simulated day of a million records, without output and with the CSV
// (written to /dev/null, so that the figure is the tool's own work and not the disk's). The goals:
// two million records a second without output, three hundred thousand with the CSV, on one core.
// Beside them the HDF5 file and, for a like comparison, the CSV, both written to a file on the
// disk of the temporary directory.
#include <benchmark/benchmark.h>

#include <string>

#include "app/data_tool/command_output.h"
#include "app/data_tool/replay.h"
#include "bench/simulated_day.h"

namespace {

using veltrane::bench::Day;
using veltrane::bench::kRecords;

void ReplayDay(benchmark::State& state, const std::string& csv_file,
               const std::string& hdf5_file = "") {
  veltrane::app::ReplayOptions options;
  options.data_file = Day().DataFile();
  options.constants_file = Day().ConstantsFile();
  options.csv_file = csv_file;
  options.hdf5_file = hdf5_file;
  const auto screen_text = veltrane::app::OpenCommandOutput("");
  for (auto _ : state) veltrane::app::ReplayDataFile(options, *screen_text);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReplayWithoutOutput(benchmark::State& state) { ReplayDay(state, ""); }
BENCHMARK(BM_ReplayWithoutOutput)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReplayWithCsv(benchmark::State& state) { ReplayDay(state, "/dev/null"); }
BENCHMARK(BM_ReplayWithCsv)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReplayWithCsvFile(benchmark::State& state) {
  ReplayDay(state, Day().OutputFile("day.csv"));
}
BENCHMARK(BM_ReplayWithCsvFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReplayWithHdf5File(benchmark::State& state) {
  ReplayDay(state, "", Day().OutputFile("day.h5"));
}
BENCHMARK(BM_ReplayWithHdf5File)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
