// SPDX-License-Identifier: MIT
// The tasks of a live rig (veltrane --record) besides the recording itself, run from the replay
// loop at every new value of the run clock:
//   the heat programme                  at every step (see heat_programmes.h);
//   Output/Gas On, with AutoTrack       every GasInterval seconds one pass of the gas tracking:
//                                       channel 63 read, GasValue set when it lies in the band,
//                                       and, with AutoTrack on, the pulses the reading asks for;
//   Output/WriteFastGas                 every GasInterval seconds one line appended to "B:FG":
//                                       the time, the run clock and the three tracked channels.
// A replay of a data file runs none of them.
#pragma once

#include <string>

#include "core/program.h"

namespace veltrane::core {

void RunLiveTasks(Program& program);

// The fast-gas line at this moment: "08:01:10,70,1.2345,-.5,3.125", the values in number text.
// Inputs 0-63 are read from the board (SamplesToAverage readings averaged) and shown as engineering
// values; 64-71 give their latest computed value; any other number an empty field.
std::string FastGasLine(Program& program);

}  // namespace veltrane::core
