// SPDX-License-Identifier: MIT
// Whether the window keeps pace with a fast clock, as run_pace measures the terminal: veltrane
// --frontend window replays a simulated day of 100,000 records under a virtual X server (Xvfb, so
// drawn by a software renderer) with --time-scale 100000 (1,667 records a second), and for a few
// seconds the record number in the window's title and the CPU time of the program and of the X
// server are read. A measured run, not a Google Benchmark. Exits 1 when the program falls more
// than a tenth behind the clock, 2 when Xvfb or xdotool is missing.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "pace_rig.h"
#include "process_cpu.h"
#include "usage.h"

namespace {

using veltrane::bench::CpuSeconds;
using SteadyClock = std::chrono::steady_clock;

// A child process with its output thrown away, ended with SIGTERM when this goes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::filesystem::path& directory,
        const std::string& display) {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
      if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
      std::vector<char*> args;
      args.reserve(argv.size() + 1);
      for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  int Pid() const { return pid_; }

 private:
  int pid_ = -1;
};

bool Installed(const char* command) {
  return std::system(("command -v " + std::string(command) + " >/dev/null 2>&1").c_str()) == 0;
}

// What a command prints, its last line break dropped.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

class Xdotool {
 public:
  explicit Xdotool(std::string display) : display_(std::move(display)) {}
  std::string Run(const std::string& arguments) const {
    return Output("DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null");
  }

 private:
  std::string display_;
};

// The record number in the title ("... record 212 of 100000 ..."), or -1.
long RecordShown(const Xdotool& xdotool, const std::string& window) {
  const std::string title = xdotool.Run("getwindowname " + window);
  const std::size_t at = title.find("record ");
  if (at == std::string::npos) return -1;
  try {
    return std::stol(title.substr(at + 7));
  } catch (const std::exception&) {
    return -1;
  }
}

template <typename Condition>
bool WaitFor(Condition condition, double seconds = 20.0) {
  const auto until = SteadyClock::now() + std::chrono::duration<double>(seconds);
  while (SteadyClock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int Measure(const std::string& program, const std::filesystem::path& directory) {
  const std::string display = ":" + std::to_string(100 + getpid() % 400);
  const Child server({"Xvfb", display, "-screen", "0", "1600x900x24", "-nolisten", "tcp"}, {}, {});
  const Xdotool xdotool(display);
  if (!WaitFor([&] { return !xdotool.Run("getdisplaygeometry").empty(); }))
    throw std::runtime_error("Xvfb did not start");
  const Child veltrane({program, "--frontend", "window", "--time-scale",
                        std::to_string(static_cast<int>(veltrane::bench::kPaceTimeScale))},
                       directory, display);
  std::string window;
  if (!WaitFor([&] { return !(window = xdotool.Run("search --name '^veltrane'")).empty(); }))
    throw std::runtime_error(program + " opened no window");
  window = window.substr(0, window.find('\n'));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const char* keys : {"Return", "alt+r", "s"}) {
    xdotool.Run("key --window " + window + " " + keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  if (!WaitFor([&] { return RecordShown(xdotool, window) > 0; }))
    throw std::runtime_error("the run never showed a record in the title");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const veltrane::bench::Pace pace = veltrane::bench::MeasurePace([&] {
    return veltrane::bench::PaceSample{static_cast<double>(RecordShown(xdotool, window)),
                                       CpuSeconds(veltrane.Pid()), CpuSeconds(server.Pid())};
  });

  veltrane::bench::PrintPace(program + " --frontend window", "under Xvfb", pace);
  std::printf("  CPU: veltrane %.0f %% of one core (its drawing threads included), Xvfb %.0f %%\n",
              100.0 * pace.program_share, 100.0 * pace.shower_share);
  return pace.KeepsUp() ? 0 : 1;
}

constexpr std::string_view kUsage =
    "usage: window_pace [PROGRAM DATA_TOOL]\n"
    "Whether PROGRAM (default: the veltrane of this build) keeps pace in its window under Xvfb\n"
    "with a simulated day that DATA_TOOL (default: this build's veltrane-data) writes; exits 1\n"
    "when it falls more than a tenth behind the clock, 2 without Xvfb or xdotool.\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto answer = veltrane::bench::UsageAnswer(argc, argv, kUsage)) return *answer;
  if (!Installed("Xvfb") || !Installed("xdotool")) {
    std::fprintf(stderr, "window_pace: needs Xvfb and xdotool (Debian's xvfb and xdotool)\n");
    return 2;
  }
  return veltrane::bench::PaceMain(argc, argv, "window_pace", Measure);
}
