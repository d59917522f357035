// SPDX-License-Identifier: MIT
// The rig's own constants that a calibration finds: the cell's heat capacity and its conductance
// to the bath (together its time constant), the refrigerator's true power factor, and the
// converter's noise. Each unset one is the model's own, so a rig given none is the rig as it
// always was. Heat and power are in the energy balance's watts, temperatures in volts of the cell
// temperature input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::board {

struct RigConstants {
  std::optional<double> heat_capacity;  // joules per volt; the model's is 1950
  std::optional<double> conductance;    // watts per volt; the model's is 5
  std::optional<double> refrig_power;   // the model's is 2.0065, the program's start value
  std::optional<double> noise_counts;   // spread of every conversion's noise, in counts
  std::uint64_t noise_seed = 1;
};

// "heat_capacity=2100,conductance=4.2,refrig_power=1.98,noise=2,seed=7": any of the keys, each
// at most once, in any order; an empty text sets none. Throws std::invalid_argument saying what
// is wrong: an unknown key, a key given twice, a value that is not a number or out of its range.
RigConstants ParseRigConstants(std::string_view text);

// The keys and what each sets, for the options' help.
std::string RigConstantsHelp();

}  // namespace veltrane::board
