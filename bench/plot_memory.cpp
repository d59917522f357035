// SPDX-License-Identifier: MIT
// A measured run of veltrane-data plot over simulated runs of growing length: 17 channels as SVG
// and as PNG, each three times, the best time and the highest peak resident memory of the process.
// Memory must stay flat with the file's length: exits 1 when the longest run's peak is more than
// 2 MB above the shortest's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_directory.h"
#include "usage.h"

// Runs the data tool as a child process again and again and compares the peak memory of its plots
// between run lengths. For each length main simulates a data file, then plots it in both formats;
// RunTool returns the time and peak of a single child. One peak per length is kept, and the first
// and last decide the exit code.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: plot_memory [RECORDS...]\n"
    "veltrane-data plot of 17 channels over simulated runs of RECORDS records each (default\n"
    "1000000 10000000), SVG and PNG, best of three: time and peak resident memory. Exits 1 when\n"
    "the peak grows by more than 2 MB from the shortest run to the longest.\n";
// In kilobytes, the unit Linux uses for ru_maxrss.
constexpr long kAllowedGrowthKb = 2048;
constexpr int kRuns = 3;

struct Measure {
  double seconds;
  long peak_kb;
};

// Runs the tool with `arguments` in `directory`, its output to /dev/null; raises on failure.
Measure RunTool(const fs::path& directory, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string tool = VELTRANE_DATA_TOOL;
  argv.push_back(tool.data());
  // posix_spawn wants mutable char pointers, so the strings are copied. `owned` must not change
  // after the loop below, or the pointers in argv would dangle.
  std::vector<std::string> owned = arguments;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the child changes directory, so relative names such as DAY.DAT resolve there while this
  // process stays where it is.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  // Failure comes back as the return value, so it can be kept while the actions are destroyed on
  // both paths.
  const int spawned = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + tool);
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child. getrusage with RUSAGE_CHILDREN would give the largest
  // of all children so far, and an earlier, bigger process would hide a later one's peak.
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error(tool + " " + arguments.front() + " failed");
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), usage.ru_maxrss};
}

}  // namespace

// The try block covers the whole body, so `work` is destroyed before the handler runs. An
// exception exits 1, the same code as too much growth.
int main(int argc, char** argv) try {
  if (const auto answer = veltrane::bench::UsageAnswer(argc, argv, kUsage)) return *answer;
  std::vector<std::string> lengths(argv + 1, argv + argc);
  if (lengths.empty()) lengths = {"1000000", "10000000"};
  const veltrane::testing::TempDirectory work;
  fs::copy_file(fs::path(VELTRANE_EXAMPLES) / "VTCONS.CON", work / "VTCONS.CON");
  std::vector<long> peaks;
  for (const std::string& records : lengths) {
    // The measure returned here is dropped: simulating counts neither toward the time nor the
    // peak.
    RunTool(work.Path(),
            {"simulate", "DAY.DAT", "--records", records, "--constants", "VTCONS.CON"});
    long peak = 0;
    for (const char* format : {"svg", "png"}) {
      // Starting values that the first run replaces in both fields.
      Measure best{1e300, 0};
      for (int run = 0; run < kRuns; ++run) {
        const Measure measure =
            RunTool(work.Path(), {"plot", "DAY.DAT", "--constants", "VTCONS.CON", "--channels",
                                  "0-16", "--format", format, "-o", "-"});
        // The two fields may come from different runs: 2.1 s at 30000 kB and 1.9 s at 29000 kB
        // give 1.9 s and 30000 kB.
        best = {std::min(best.seconds, measure.seconds), std::max(best.peak_kb, measure.peak_kb)};
      }
      std::printf("%s records, %s: %.2f s, peak resident %.1f MB\n", records.c_str(), format,
                  best.seconds, static_cast<double>(best.peak_kb) / 1024.0);
      peak = std::max(peak, best.peak_kb);
    }
    peaks.push_back(peak);
  }
  // Compares in command line order without sorting, so the lengths should be given shortest first.
  // A single length compares with itself and passes; growth of exactly 2048 kB passes too, 2049
  // fails.
  if (peaks.back() - peaks.front() > kAllowedGrowthKb) {
    std::printf("FAILED: the peak resident memory grew by %ld kB\n", peaks.back() - peaks.front());
    return 1;
  }
  return 0;
} catch (const std::exception& error) {
  std::printf("FAILED: %s\n", error.what());
  return 1;
}
