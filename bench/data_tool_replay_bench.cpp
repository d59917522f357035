// SPDX-License-Identifier: MIT
// veltrane-data's batch paths over a million records: replay without output, replay with the CSV
// (to /dev/null, the tool's own work; or to a file, with the disk's), the dump (to /dev/null or a
// file) and info beside the file's reading alone.
// Each runs on two files: the simulated day, whose counts move a few steps from record to record,
// and widely varying counts, every count anywhere in its range at every record: the CSV's worst
// case, once more with a scale and offset of its own for every channel. The CSV runs with one job
// and with four; beside it, the HDF5 file on disk. Measure on one core and on four:
//   taskset -c 3 data_tool_replay_bench      taskset -c 3-6 data_tool_replay_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/data_tool/commands.h"
#include "app/data_tool/replay_command.h"
#include "batch/command_output.h"
#include "batch/data_file_info.h"
#include "bench/simulated_day.h"
#include "channels/constants_file.h"
#include "platform/files/output_file.h"
#include "platform/files/text_file.h"
#include "records/data_record.h"
#include "support/temp_directory.h"

namespace {

using veltrane::bench::Day;
using veltrane::bench::kRecords;

// Records whose every count and single is drawn anew, with the dates and comments of a real run,
// in a directory of their own, made once for the process.
class VaryingCounts {
 public:
  VaryingCounts() {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> count(-32768, 32767);
    std::uniform_real_distribution<float> gas(0.0F, 100.0F);
    veltrane::records::DataRecord record;
    record.date = "06-01-1992";
    record.time = "12:34:56";
    record.comment = "varying counts, \"quoted\" in the comment";
    veltrane::files::PlainFileWriter out(DataFile(), "VARYING.DAT");
    for (std::int64_t n = 0; n < kRecords; ++n) {
      record.ElapsedSeconds = static_cast<std::int32_t>(60 * n);
      record.GasValue = gas(random);
      record.channel33_value = gas(random) - 50.0F;
      for (std::int16_t& each : record.counts) each = static_cast<std::int16_t>(count(random));
      const veltrane::records::DataRecordBytes bytes = veltrane::records::EncodeDataRecord(record);
      out.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
    out.Flush();
    // Constants of a rig whose every converter channel has a scale and offset of its own: the
    // CSV's count texts then need a table a channel, not one for all.
    veltrane::channels::ChannelTable table;
    for (int channel = 0; channel < veltrane::channels::kConverterInputCount; ++channel) {
      table[channel].ScaleFactor = 10.0F + 0.125F * static_cast<float>(channel);
      table[channel].OffsetVolts = 0.001F * static_cast<float>(channel);
    }
    veltrane::files::OutputFile constants(DistinctConstantsFile(), "DISTINCT.CON");
    constants.Write(veltrane::channels::ConstantsFileContent(table));
    constants.Commit();
  }
  std::string DataFile() const { return (directory_ / "VARYING.DAT").string(); }
  std::string DistinctConstantsFile() const { return (directory_ / "DISTINCT.CON").string(); }

 private:
  veltrane::testing::TempDirectory directory_;
};

const VaryingCounts& Varying() {
  static const VaryingCounts varying;
  return varying;
}

// The first argument of every benchmark: the varying file (1) or the simulated day (0).
std::string DataFile(const benchmark::State& state) {
  return state.range(0) != 0 ? Varying().DataFile() : Day().DataFile();
}

void Replay(benchmark::State& state, const std::string& csv_file, int jobs,
            const std::string& hdf5_file = "",
            const std::string& constants_file = Day().ConstantsFile()) {
  veltrane::app::ReplayOptions options;
  options.data_file = DataFile(state);
  options.constants_file = constants_file;
  options.csv_file = csv_file;
  options.jobs = jobs;
  options.hdf5_file = hdf5_file;
  const auto screen_text = veltrane::batch::OpenCommandOutput("");
  for (auto _ : state) veltrane::app::ReplayDataFile(options, *screen_text);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReplayWithoutOutput(benchmark::State& state) { Replay(state, "", 1); }
BENCHMARK(BM_ReplayWithoutOutput)
    ->ArgNames({"varying"})
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Further arguments: the jobs, and whether the CSV goes to a file on disk (1) or to /dev/null (0).
// On disk the CSV is synced before it is renamed into place, so the figure includes the disk's.
void BM_ReplayWithCsv(benchmark::State& state) {
  Replay(state, state.range(2) != 0 ? Day().OutputFile("replay.csv") : "/dev/null",
         static_cast<int>(state.range(1)));
}
BENCHMARK(BM_ReplayWithCsv)
    ->ArgNames({"varying", "jobs", "disk"})
    ->ArgsProduct({{0, 1}, {1, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The varying file again, with the constants of a channel each (the others share one set, as the
// sample rig does); the second argument is the jobs.
void BM_ReplayWithCsvDistinctConstants(benchmark::State& state) {
  Replay(state, "/dev/null", static_cast<int>(state.range(1)), "",
         Varying().DistinctConstantsFile());
}
BENCHMARK(BM_ReplayWithCsvDistinctConstants)
    ->ArgNames({"varying", "jobs"})
    ->ArgsProduct({{1}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The second argument is the jobs: this thread and those that compress the chunks.
void BM_ReplayWithHdf5File(benchmark::State& state) {
  Replay(state, "", static_cast<int>(state.range(1)), Day().OutputFile("replay.h5"));
}
BENCHMARK(BM_ReplayWithHdf5File)
    ->ArgNames({"varying", "jobs"})
    ->ArgsProduct({{0, 1}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Further arguments: the jobs, and whether the dump goes to a file on disk, synced (1), or to
// /dev/null (0). Compare the file's with `dd conv=fsync` of as many bytes.
void BM_Dump(benchmark::State& state) {
  const std::string data_file = DataFile(state);
  const std::string output = state.range(2) != 0 ? Day().OutputFile("dump.csv") : "/dev/null";
  for (auto _ : state) {
    veltrane::app::DumpDataFile(data_file, {}, false, static_cast<int>(state.range(1)),
                                *veltrane::batch::OpenCommandOutput(output));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Dump)
    ->ArgNames({"varying", "jobs", "disk"})
    ->ArgsProduct({{0, 1}, {1, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// info against reading the file's bytes alone, as `cat` or `dd` would.
void BM_Info(benchmark::State& state) {
  const std::string data_file = DataFile(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(veltrane::batch::ReadDataFileInfo(data_file, {}, false));
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Info)->ArgNames({"varying"})->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state) {
  const std::string data_file = DataFile(state);
  std::vector<char> block(std::size_t{1} << 20U);
  for (auto _ : state) {
    std::ifstream in(data_file, std::ios::binary);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadFile)->ArgNames({"varying"})->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
