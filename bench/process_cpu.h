// SPDX-License-Identifier: MIT
// The CPU time a process has used, for the measured runs of the whole program.
#pragma once

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace veltrane::bench {

// User and system time of the whole process so far (all its threads), from /proc.
inline double CpuSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name, which sits in parentheses and may hold blanks.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int skipped = 3; skipped < 14; ++skipped) fields >> field;  // state .. cmajflt
  unsigned long long user = 0;
  unsigned long long system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace veltrane::bench
