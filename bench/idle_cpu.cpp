// SPDX-License-Identifier: MIT
// The idle cost of the operator's program: veltrane runs on a pseudo-terminal of 80 x 43 in a
// directory with the sample constants file, the welcome box is answered, and the program is left
// in the menu for ten seconds while the CPU time it uses is measured. Exits 1 above 1 % of one
// core.
#include <poll.h>
#include <pty.h>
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

#include "process_cpu.h"
#include "support/temp_directory.h"
#include "usage.h"

namespace {

using veltrane::bench::CpuSeconds;

constexpr double kIdleSeconds = 10.0;
constexpr double kGoal = 0.01;  // of one core
constexpr double kStartTimeout = 10.0;
constexpr std::size_t kKeptOutput = 1 << 16;

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int terminal = -1;  // the pseudo-terminal's master side
};

Child Start(const std::string& program, const std::filesystem::path& directory) {
  winsize size{};
  size.ws_row = 43;
  size.ws_col = 80;
  Child child;
  child.pid = forkpty(&child.terminal, nullptr, nullptr, &size);
  if (child.pid < 0) throw std::runtime_error("forkpty failed");
  if (child.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Reads what the program draws for up to `seconds` (the terminal must be read, or the program
// would block writing to it). Returns early, true, once `wanted` has appeared in `seen`.
bool Read(const Child& child, std::string& seen, double seconds, const std::string& wanted = "") {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  for (auto now = Clock::now(); now < until; now = Clock::now()) {
    pollfd input{child.terminal, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    if (poll(&input, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(child.terminal, buffer, sizeof buffer);
    if (count <= 0) return false;  // the program has gone
    seen.append(buffer, static_cast<std::size_t>(count));
    if (seen.size() > kKeptOutput) seen.erase(0, seen.size() - kKeptOutput);
    if (!wanted.empty() && seen.find(wanted) != std::string::npos) return true;
  }
  return false;
}

void Send(const Child& child, const std::string& keys) {
  if (write(child.terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("writing to the terminal failed");
  }
}

void Stop(const Child& child) {
  kill(child.pid, SIGTERM);
  waitpid(child.pid, nullptr, 0);
}

// Run/eXit, then waits for the end; a program that does not end is stopped.
bool Quit(const Child& child) {
  std::string seen;
  Send(child, "\x1br");
  Read(child, seen, 0.5, "eXit");
  Send(child, "x");
  for (auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until;) {
    int status = 0;
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    Read(child, seen, 0.05);
  }
  Stop(child);
  return false;
}

// Past the welcome box to the first menu screen; false when the program never shows it.
bool ReachMenu(const Child& child) {
  std::string seen;
  if (!Read(child, seen, kStartTimeout, "Welcomes")) return false;
  seen.clear();
  Send(child, "\r");
  // The title letters are drawn apart from the rest of the titles.
  if (!Read(child, seen, kStartTimeout, "orkSet")) return false;
  Read(child, seen, 0.5);  // the rest of the first screen
  return true;
}

int Measure(const std::string& program, const std::filesystem::path& directory) {
  const Child child = Start(program, directory);
  if (!ReachMenu(child)) {
    Stop(child);
    throw std::runtime_error(program + " never showed its menu");
  }
  std::string seen;
  const double cpu_before = CpuSeconds(child.pid);
  const auto start = Clock::now();
  Read(child, seen, kIdleSeconds);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds(child.pid) - cpu_before;
  const std::size_t drawn = seen.size();
  const bool ended = Quit(child);

  const double share = cpu / wall;
  std::printf(
      "%s idle in the menu: %.3f s CPU in %.1f s = %.2f %% of one core (goal: under %.0f %%)\n",
      program.c_str(), cpu, wall, 100.0 * share, 100.0 * kGoal);
  std::printf("bytes drawn while idle: %zu; ended by Run/eXit: %s\n", drawn, ended ? "yes" : "no");
  return share < kGoal && ended ? 0 : 1;
}

constexpr std::string_view kUsage =
    "usage: idle_cpu [PROGRAM]\n"
    "The CPU time PROGRAM (default: the veltrane of this build) uses in ten seconds idle in its\n"
    "menu; exits 1 above 1 % of one core.\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto answer = veltrane::bench::UsageAnswer(argc, argv, kUsage)) return *answer;
  int result = 2;
  try {
    // The program starts in a directory of its own: a path given from here is made whole first.
    const std::string program =
        std::filesystem::absolute(argc > 1 ? argv[1] : VELTRANE_PROGRAM).string();
    const veltrane::testing::TempDirectory directory;
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               directory / "VTCONS.CON");
    result = Measure(program, directory.Path());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idle_cpu: %s\n", error.what());
  }
  return result;
}
