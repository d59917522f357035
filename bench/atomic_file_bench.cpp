// SPDX-License-Identifier: MIT
// Bytes through a new file version alone, synced and renamed into place as every output is: the
// rate the batch tool's outputs can reach on this disk. Compare with
//   dd if=/dev/zero of=/tmp/x bs=1M count=800 conv=fsync
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/files/atomic_file.h"
#include "support/temp_directory.h"

namespace {

// The argument: megabytes written, in pieces of 64 KB, the size of the file's own buffer.
void BM_AtomicFileWrite(benchmark::State& state) {
  static const veltrane::testing::TempDirectory directory;
  const std::string piece(1 << 16, 'x');
  const std::int64_t pieces = state.range(0) * (1 << 20) / static_cast<std::int64_t>(piece.size());
  for (auto _ : state) {
    veltrane::files::AtomicFile file(directory / "OUT.BIN", "OUT.BIN");
    for (std::int64_t n = 0; n < pieces; ++n) file.Write(piece);
    file.Commit(0644);
  }
  state.SetBytesProcessed(state.iterations() * pieces * static_cast<std::int64_t>(piece.size()));
}
BENCHMARK(BM_AtomicFileWrite)
    ->ArgName("MB")
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
