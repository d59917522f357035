// SPDX-License-Identifier: MIT
// Whether the terminal program keeps pace with a fast clock: veltrane replays the sample rig's
// constants with a simulated day of 100,000 records in tmux at 80 x 43 with --time-scale 100000 (a
// record every 0.6 ms, 1,667 a second), and for a few seconds the records' run clock on the summary
// ("Time      = ...", a minute a record) and the CPU time of the program and of the tmux server
// are read. A measured run, not a Google Benchmark. Exits 1 when the program falls
// more than a tenth behind the clock or uses half a core or more.
//
//   run_pace [PROGRAM DATA_TOOL]     (default: the veltrane and veltrane-data of this build)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/tmux_session.h"

#include "pace_rig.h"
#include "process_cpu.h"

namespace {

using veltrane::bench::CpuSeconds;

constexpr double kTimeScale = veltrane::bench::kPaceTimeScale;
constexpr double kMeasuredSeconds = 5.0;
constexpr double kDisplayInterval = veltrane::bench::kPaceDisplayInterval;
constexpr double kCoreGoal = 0.5;
constexpr double kPaceGoal = 0.9;

using veltrane::terminal::TmuxSession;
using SteadyClock = std::chrono::steady_clock;

// The run clock the summary shows, or -1 when it is not on the screen.
double RunClock(TmuxSession& session) {
  const std::string kLabel = "Time      = ";
  const std::string screen = session.Capture();
  const std::size_t at = screen.find(kLabel);
  if (at == std::string::npos) return -1;
  try {
    return std::stod(screen.substr(at + kLabel.size(), 12));
  } catch (const std::exception&) {
    return -1;
  }
}

struct Sample {
  SteadyClock::time_point when;
  double run_clock = 0;
  double program_cpu = 0;
  double tmux_cpu = 0;
};

int Measure(const std::string& program, const std::filesystem::path& directory) {
  TmuxSession session("cd '" + directory.string() + "' && exec '" + program + "' --time-scale " +
                          std::to_string(static_cast<int>(kTimeScale)),
                      80, 43);
  if (!session.WaitForText("Welcomes")) throw std::runtime_error(program + " did not start");
  session.SendKeys({"Enter"});
  if (!session.WaitForText("WorkSet")) throw std::runtime_error("no menu bar");
  session.SendKeys({"M-r"});
  if (!session.WaitForText("Start Run")) throw std::runtime_error("no Run menu");
  session.SendKeys({"s"});
  if (!TmuxSession::WaitFor([&] { return RunClock(session) > 0; }))
    throw std::runtime_error("the run display never showed its clock");
  const int program_pid = session.ProcessId();
  const int tmux_pid = std::stoi(session.Query("#{pid}"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto sample = [&] {
    return Sample{SteadyClock::now(), RunClock(session), CpuSeconds(program_pid),
                  CpuSeconds(tmux_pid)};
  };
  const Sample first = sample();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasuredSeconds));
  const Sample last = sample();
  session.SendKeys({"Escape"});

  const double wall = std::chrono::duration<double>(last.when - first.when).count();
  const double asked = kTimeScale / kDisplayInterval;
  const double shown = (last.run_clock - first.run_clock) / kDisplayInterval / wall;
  const double program_share = (last.program_cpu - first.program_cpu) / wall;
  const double tmux_share = (last.tmux_cpu - first.tmux_cpu) / wall;
  std::printf("%s at --time-scale %.0f in tmux 80 x 43, %.1f s:\n", program.c_str(), kTimeScale,
              wall);
  std::printf("  records a second: %.0f of the %.0f the clock asks for (%.0f %%)\n", shown, asked,
              100.0 * shown / asked);
  std::printf("  CPU: veltrane %.0f %% of one core, tmux %.0f %% (goal: veltrane under %.0f %%)\n",
              100.0 * program_share, 100.0 * tmux_share, 100.0 * kCoreGoal);
  return shown >= kPaceGoal * asked && program_share < kCoreGoal ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 2 ? argv[1] : VELTRANE_PROGRAM;
  const std::string data_tool = argc > 2 ? argv[2] : VELTRANE_DATA_TOOL;
  if (!TmuxSession::Available()) {
    std::fprintf(stderr, "run_pace: tmux is not installed\n");
    return 2;
  }
  int result = 2;
  std::filesystem::path directory;
  try {
    directory = veltrane::bench::PaceRig(data_tool, VELTRANE_EXAMPLES);
    result = Measure(program, directory);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "run_pace: %s\n", error.what());
  }
  if (!directory.empty()) std::filesystem::remove_all(directory);
  return result;
}
