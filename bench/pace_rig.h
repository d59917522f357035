// SPDX-License-Identifier: MIT
// What the measured runs of the program's pace share (run_pace in the terminal, window_pace in the
// window): the rig they replay, the sample constants and, under the name Start Run opens, a
// simulated day of 100,000 records (a record every 0.6 ms at --time-scale 100000); the few seconds
// measured; the report; and their main.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace veltrane::bench {

inline constexpr double kPaceTimeScale = 100000.0;
inline constexpr double kPaceDisplayInterval = 60.0;  // run clock seconds between records
inline constexpr double kPaceGoal = 0.9;              // the share of the clock's records

// One look at the running program: the records it has shown so far, the CPU seconds it has used
// and those of the process that shows it (tmux, the X server).
struct PaceSample {
  double records = 0;
  double program_cpu = 0;
  double shower_cpu = 0;
};

struct Pace {
  double seconds = 0;
  double records_a_second = 0;
  double program_share = 0;  // of one core
  double shower_share = 0;

  static double Asked() { return kPaceTimeScale / kPaceDisplayInterval; }
  bool KeepsUp() const { return records_a_second >= kPaceGoal * Asked(); }
};

// Looks at the program, lets it run a few seconds and looks again.
Pace MeasurePace(const std::function<PaceSample()>& look);

// The report's first lines: where `program` ran and the records a second it kept.
void PrintPace(const std::string& program, const std::string& where, const Pace& pace);

// A pace benchmark's main: the program and the data tool from the command line (PROGRAM
// DATA_TOOL) or this build's, the rig made in a directory of its own for `measure` and removed
// after it. Returns measure's
// exit code, or 2 with a message on the error output when the rig or the run fails.
int PaceMain(int argc, char** argv, const std::string& name,
             const std::function<int(const std::string& program, const std::filesystem::path& rig)>&
                 measure);

}  // namespace veltrane::bench
