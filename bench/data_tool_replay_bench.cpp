// veltrane-data replay of a simulated day of a million records, without output and with the CSV
// (written to /dev/null, so that the figure is the tool's own work and not the disk's). The goals:
// two million records a second without output, three hundred thousand with the CSV, on one core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/data_tool/command_output.h"
#include "app/data_tool/replay.h"
#include "app/data_tool/simulate.h"
#include "channels/constants_file.h"
#include "platform/files/text_file.h"

namespace {

constexpr std::int64_t kRecords = 1000000;

// The rig's constants and a simulated file in a directory of their own, made once for the process.
class SimulatedDay {
 public:
  SimulatedDay() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veltrane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    veltrane::channels::ChannelTable table;
    for (int channel = 0; channel < 64; ++channel) table[channel].ScaleFactor = 10.0F;
    veltrane::files::TextFileWriter constants(ConstantsFile(), "RIG.CON");
    constants.Write(veltrane::channels::ConstantsFileContent(table));
    constants.Commit();
    veltrane::app::SimulateDataFile({DataFile(), kRecords, 1, "", 60});
  }
  ~SimulatedDay() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string DataFile() const { return (directory_ / "DAY.DAT").string(); }
  std::string ConstantsFile() const { return (directory_ / "RIG.CON").string(); }

 private:
  std::filesystem::path directory_;
};

const SimulatedDay& Day() {
  static const SimulatedDay day;
  return day;
}

void ReplayDay(benchmark::State& state, const std::string& csv_file) {
  veltrane::app::ReplayOptions options;
  options.data_file = Day().DataFile();
  options.constants_file = Day().ConstantsFile();
  options.csv_file = csv_file;
  const auto screen_text = veltrane::app::OpenCommandOutput("");
  for (auto _ : state) veltrane::app::ReplayDataFile(options, *screen_text);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReplayWithoutOutput(benchmark::State& state) { ReplayDay(state, ""); }
BENCHMARK(BM_ReplayWithoutOutput)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReplayWithCsv(benchmark::State& state) { ReplayDay(state, "/dev/null"); }
BENCHMARK(BM_ReplayWithCsv)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
