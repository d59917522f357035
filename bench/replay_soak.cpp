// SPDX-License-Identifier: MIT
// A soak of the operator's program: 1 000 000 records replayed on the headless front-end, from a
// data file of that many records, with the live table and the strip chart drawn as in a run. The
// resident memory is sampled as the records go by; after the first tenth (the buffers warmed) it
// must stay within 1 MB of where it stood. Exits 1 otherwise.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "board/ports/simulated_board.h"
#include "channels/constants_file.h"
#include "core/program.h"
#include "core/start_up.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/machine/machine.h"
#include "records/data_record.h"
#include "support/temp_directory.h"
#include "usage.h"

namespace {

namespace fs = std::filesystem;
using namespace veltrane;

constexpr std::int64_t kDefaultRecords = 1'000'000;
constexpr std::string_view kUsage =
    "usage: replay_soak [RECORDS]\n"
    "The program's resident memory over RECORDS (default 1000000) records replayed on the\n"
    "headless front-end; exits 1 when it grows by more than 1 MB after the first tenth.\n";
constexpr long kAllowedGrowth = 1 << 20;
constexpr int kDisplaySeconds = 60;

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// Records whose run clock steps by the display interval, so that each display step reads one.
void WriteDataFile(const fs::path& path, std::int64_t records) {
  std::ofstream out(path, std::ios::binary);
  for (std::int64_t n = 1; n <= records; ++n) {
    records::DataRecord record;
    record.date = "06-01-1992";
    record.time = "08:00:00";
    record.ElapsedSeconds = static_cast<std::int32_t>(n * kDisplaySeconds);
    record.GasValue = 5.0F;
    for (int channel = 0; channel < channels::kConverterInputCount; ++channel)
      record.counts[static_cast<std::size_t>(channel)] =
          static_cast<std::int16_t>((n * 37 + channel * 101L) % 20000 - 10000);
    const records::DataRecordBytes bytes = records::EncodeDataRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
}

channels::ChannelTable RigTable() {
  channels::ChannelTable table;
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    table[channel].ShortSymbolName = "N" + std::to_string(channel);
    table[channel].LongSymbolName = "Channel " + std::to_string(channel);
    table[channel].ScaleFactor = 10.0F;
    table[channel].PlotFullScale = 20.0F;
    table[channel].PlotColor = static_cast<float>(channel % 15 + 1);
  }
  return table;
}

struct Sample {
  std::int64_t record;
  long resident;
};

}  // namespace

// A failure ends the measure with its message (the sampler, a jthread, stops on the way out).
int main(int argc, char** argv) try {
  if (const auto answer = bench::UsageAnswer(argc, argv, kUsage)) return *answer;
  const std::int64_t records = argc > 1 ? std::atoll(argv[1]) : kDefaultRecords;
  const testing::TempDirectory work;
  const fs::path& dir = work.Path();
  const fs::path saved = fs::current_path();
  fs::current_path(dir);
  WriteDataFile("920601.dat", records);
  {
    std::ofstream(dir / "VTCONS.CON", std::ios::binary)
        << channels::ConstantsFileContent(RigTable());
  }

  frontend::headless::HeadlessFrontEnd front_end;
  front_end.SetIdleLimit(0);
  board::ports::SimulatedBoard board(front_end.Clock());
  files::DriveMap drives;
  machine::Machine machine(front_end, front_end.Clock(), board, drives);
  core::Program program(machine);
  // Past the welcome box, Run/Start, the whole file (and one display step more), then Escape.
  front_end.Type("\r");
  front_end.Key(frontend::Event::Extended(frontend::scan::AltLetter('r'))).Type("s");
  front_end.Advance(static_cast<double>(records + 1) * kDisplaySeconds + 5).Type("\x1b");

  std::vector<Sample> samples;
  std::jthread sampler([&](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      samples.push_back({program.settings.RecordNumber, ResidentBytes()});
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  try {
    core::RunProgram(program);
  } catch (const frontend::headless::ScriptExhausted&) {
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  sampler.request_stop();
  sampler.join();
  fs::current_path(saved);

  const std::int64_t replayed = program.settings.RecordNumber - 1;
  long base = -1;
  long highest = 0;
  for (const Sample& sample : samples) {
    if (sample.record < records / 10) continue;
    if (base < 0) base = sample.resident;
    highest = std::max(highest, sample.resident);
  }
  std::printf("records replayed: %lld in %.1f s (%.1f us a record)\n",
              static_cast<long long>(replayed), took.count(),
              took.count() * 1e6 / static_cast<double>(std::max<std::int64_t>(replayed, 1)));
  std::printf(
      "resident after the first tenth: %.2f MB, highest later: %.2f MB, growth %ld kB "
      "(%zu samples)\n",
      static_cast<double>(base) / 1048576.0, static_cast<double>(highest) / 1048576.0,
      (highest - base) / 1024, samples.size());
  const bool whole = replayed >= records;
  const bool flat = base >= 0 && highest - base <= kAllowedGrowth;
  if (!whole) std::printf("FAILED: not every record was replayed\n");
  if (!flat) std::printf("FAILED: the resident memory grew by more than 1 MB\n");
  return whole && flat ? 0 : 1;
} catch (const std::exception& error) {
  std::printf("FAILED: %s\n", error.what());
  return 1;
}
