// SPDX-License-Identifier: MIT
#include "pace_rig.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

namespace veltrane::bench {

namespace {

constexpr double kMeasuredSeconds = 5.0;

}  // namespace

std::filesystem::path PaceRig(const std::string& data_tool, const std::string& examples) {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-pace-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path directory = pattern;
  std::filesystem::copy_file(std::filesystem::path(examples) / "VTCONS.CON",
                             directory / "VTCONS.CON");
  const std::string simulate = "'" + data_tool + "' simulate '" +
                               (directory / "920601.dat").string() +
                               "' --records 100000 --seed 1 --constants '" +
                               (directory / "VTCONS.CON").string() + "' >/dev/null";
  if (std::system(simulate.c_str()) != 0) throw std::runtime_error("cannot simulate a data file");
  return directory;
}

Pace MeasurePace(const std::function<PaceSample()>& look) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const PaceSample first = look();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasuredSeconds));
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
  std::printf("  records a second: %.0f of the %.0f the clock asks for (%.0f %%)\n",
              pace.records_a_second, Pace::Asked(), 100.0 * pace.records_a_second / Pace::Asked());
}

int PaceMain(int argc, char** argv, const std::string& name,
             const std::function<int(const std::string& program, const std::filesystem::path& rig)>&
                 measure) {
  const std::string program = argc > 2 ? argv[1] : VELTRANE_PROGRAM;
  const std::string data_tool = argc > 2 ? argv[2] : VELTRANE_DATA_TOOL;
  int result = 2;
  std::filesystem::path directory;
  try {
    directory = PaceRig(data_tool, VELTRANE_EXAMPLES);
    result = measure(program, directory);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
  }
  if (!directory.empty()) std::filesystem::remove_all(directory);
  return result;
}

}  // namespace veltrane::bench
