// Bytes through a new file version alone, synced and renamed into place as every output is: the
// rate the batch tool's outputs can reach on this disk. Compare with
//   dd if=/dev/zero of=/tmp/x bs=1M count=800 conv=fsync
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/files/atomic_file.h"

namespace {

// A directory of its own for the process, removed at its end.
class OutputDirectory {
 public:
  OutputDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veltrane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
  }
  ~OutputDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  std::filesystem::path File(const std::string& name) const { return directory_ / name; }

 private:
  std::filesystem::path directory_;
};

// The argument: megabytes written, in pieces of 64 KB (a block of CSV rows is about that).
void BM_AtomicFileWrite(benchmark::State& state) {
  static const OutputDirectory directory;
  const std::string piece(1 << 16, 'x');
  const std::int64_t pieces = state.range(0) * (1 << 20) / static_cast<std::int64_t>(piece.size());
  for (auto _ : state) {
    veltrane::files::AtomicFile file(directory.File("OUT.BIN"), "OUT.BIN");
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
