// SPDX-License-Identifier: MIT
// Whether the terminal program keeps pace with a fast clock: veltrane replays the sample rig's
// constants with a simulated day of 100,000 records in tmux at 80 x 43 with --time-scale 100000 (a
// record every 0.6 ms, 1,667 a second), and for a few seconds the records' run clock on the summary
// ("Time      = ...", a minute a record) and the CPU time of the program and of the tmux server
// are read. A measured run, not a Google Benchmark. Exits 1 when the program falls
// more than a tenth behind the clock or uses half a core or more.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "support/tmux_session.h"

#include "pace_rig.h"
#include "process_cpu.h"
#include "usage.h"

namespace {

using veltrane::bench::CpuSeconds;
using veltrane::bench::kPaceDisplayInterval;
using veltrane::frontend::terminal::TmuxSession;

constexpr double kCoreGoal = 0.5;

// The run clock the summary shows, or -1 when it is not on the screen.
double RunClock(TmuxSession& session) {
  const std::string label = "Time      = ";
  const std::string screen = session.Capture();
  const std::size_t at = screen.find(label);
  if (at == std::string::npos) return -1;
  try {
    return std::stod(screen.substr(at + label.size(), 12));
  } catch (const std::exception&) {
    return -1;
  }
}

int Measure(const std::string& program, const std::filesystem::path& directory) {
  TmuxSession session("cd '" + directory.string() + "' && exec '" + program + "' --time-scale " +
                          std::to_string(static_cast<int>(veltrane::bench::kPaceTimeScale)),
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
  const veltrane::bench::Pace pace = veltrane::bench::MeasurePace([&] {
    return veltrane::bench::PaceSample{RunClock(session) / kPaceDisplayInterval,
                                       CpuSeconds(program_pid), CpuSeconds(tmux_pid)};
  });
  session.SendKeys({"Escape"});

  veltrane::bench::PrintPace(program, "in tmux 80 x 43", pace);
  std::printf("  CPU: veltrane %.0f %% of one core, tmux %.0f %% (goal: veltrane under %.0f %%)\n",
              100.0 * pace.program_share, 100.0 * pace.shower_share, 100.0 * kCoreGoal);
  return pace.KeepsUp() && pace.program_share < kCoreGoal ? 0 : 1;
}

constexpr std::string_view kUsage =
    "usage: run_pace [PROGRAM DATA_TOOL]\n"
    "Whether PROGRAM (default: the veltrane of this build) keeps pace in tmux with a simulated\n"
    "day that DATA_TOOL (default: this build's veltrane-data) writes; exits 1 when it falls more\n"
    "than a tenth behind the clock or uses half a core or more, 2 without tmux.\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto answer = veltrane::bench::UsageAnswer(argc, argv, kUsage)) return *answer;
  if (!TmuxSession::Available()) {
    std::fprintf(stderr, "run_pace: tmux is not installed\n");
    return 2;
  }
  return veltrane::bench::PaceMain(argc, argv, "run_pace", Measure);
}
