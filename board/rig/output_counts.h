// SPDX-License-Identifier: MIT
// The output converters' volts-to-counts conversion: what the register protocol writes at the rig,
// and what the data generator latches when it runs a heat programme on the rig model.
#pragma once

#include <cstdint>

namespace veltrane::board {

// Output converter counts per volt: +10 V is 32768 (capped to 32767), -10 V is -32768.
inline constexpr float kDacCountsPerVolt = 3276.8F;

// The count a set voltage loads (volts x 3276.8 in single precision, held to -32768..32767,
// rounded half to even), and whether it was held to the converter's range (beyond about +-10 V,
// or not a number) to get there.
std::int16_t DacCountOfVolts(float volts);
bool DacHoldsVolts(float volts);

}  // namespace veltrane::board
