// SPDX-License-Identifier: MIT
#include "pace_rig.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

#include "support/temp_directory.h"

namespace veltrane::bench {

namespace {

// Prepares a directory a replay can run in, hands it to a caller's measuring function, and turns
// readings of running totals into rates. PaceMain drives it: it builds the rig, calls `measure`
// and maps exceptions to an exit code. MeasurePace and PrintPace are free of that setup, so
// `measure` can call them once its program is running.
constexpr double kMeasuredSeconds = 5.0;

// The rig in `directory`.
void MakeRig(const std::filesystem::path& directory, const std::string& data_tool,
             const std::string& examples) {
  std::filesystem::copy_file(std::filesystem::path(examples) / "VTCONS.CON",
                             directory / "VTCONS.CON");
  // The constants must already be in place, since the command reads the directory's copy. Only
  // standard output is discarded, so the tool's own error messages still reach the user.
  const std::string simulate = "'" + data_tool + "' simulate '" +
                               (directory / "920601.dat").string() +
                               "' --records 100000 --seed 1 --constants '" +
                               (directory / "VTCONS.CON").string() + "' >/dev/null";
  if (std::system(simulate.c_str()) != 0) throw std::runtime_error("cannot simulate a data file");
}

}  // namespace

Pace MeasurePace(const std::function<PaceSample()>& look) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const PaceSample first = look();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasuredSeconds));
  // Read before the second look, as `start` is before the first, so both ends of the span sit at
  // the same point of a look. If the first look takes 0.2 s, the divisor is about 5.2 s, not 5.
  const Clock::time_point end = Clock::now();
  const PaceSample last = look();
  const double seconds = std::chrono::duration<double>(end - start).count();
  return {seconds, (last.records - first.records) / seconds,
          (last.program_cpu - first.program_cpu) / seconds,
          (last.shower_cpu - first.shower_cpu) / seconds};
}

void PrintPace(const std::string& program, const std::string& where, const Pace& pace) {
  std::printf("%s at --time-scale %.0f %s, %.1f s:\n", program.c_str(), kPaceTimeScale,
              where.c_str(), pace.seconds);
  // Asked() is 100000 / 60, about 1667, so 1500 records a second prints as 90 %.
  std::printf("  records a second: %.0f of the %.0f the clock asks for (%.0f %%)\n",
              pace.records_a_second, Pace::Asked(), 100.0 * pace.records_a_second / Pace::Asked());
}

int PaceMain(int argc, char** argv, const std::string& name,
             const std::function<int(const std::string& program, const std::filesystem::path& rig)>&
                 measure) {
  // The built-in paths are replaced only as a pair: with one argument argc is 2 and both defaults
  // stand.
  const std::string program = argc > 2 ? argv[1] : VELTRANE_PROGRAM;
  const std::string data_tool = argc > 2 ? argv[2] : VELTRANE_DATA_TOOL;
  try {
    const testing::TempDirectory directory;
    MakeRig(directory.Path(), data_tool, VELTRANE_EXAMPLES);
    return measure(program, directory.Path());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
    return 2;
  }
}

}  // namespace veltrane::bench
