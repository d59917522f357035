// SPDX-License-Identifier: MIT
// What one recorded display step costs besides the replay's own work: the scan of the 64 inputs on
// the simulated board at the start value of 100 samples each (6400 conversions through the
// register protocol), and the append of a record with and without its sync.
#include <benchmark/benchmark.h>

#include "board/converter_scan.h"
#include "board/ports/simulated_board.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/machine/machine.h"
#include "recording/record_appender.h"
#include "records/data_record.h"
#include "support/temp_directory.h"

namespace {

// Argument: samples per input. Items are scans.
void BM_ScanConverterInputs(benchmark::State& state) {
  veltrane::frontend::headless::HeadlessFrontEnd front_end;
  veltrane::board::ports::SimulatedBoard board(front_end.Clock());
  veltrane::files::DriveMap drives;
  veltrane::machine::Machine machine(front_end, front_end.Clock(), board, drives);
  veltrane::board::BoardState board_state;
  const auto samples = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(veltrane::board::ScanConverterInputs(board_state, machine, samples));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScanConverterInputs)->Arg(1)->Arg(100);

// Argument: sync after every record (1) or never (0). Items are records.
void BM_AppendRecord(benchmark::State& state) {
  const veltrane::testing::TempDirectory dir;
  veltrane::recording::RecordAppender file(dir / "RUN.DAT", "RUN.DAT",
                                           veltrane::records::kDataRecordLength);
  const veltrane::records::DataRecordBytes record =
      veltrane::records::EncodeDataRecord(veltrane::records::DataRecord{});
  for (auto _ : state) {
    file.Append(record);
    if (state.range(0) != 0) file.Sync();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendRecord)->Arg(0)->Arg(1);

}  // namespace
