// SPDX-License-Identifier: MIT
// Where each kind of channel sits among the channel table's rows, and the rows that the rig, the
// energy balance and the board commands reach by name. Channel numbers are row numbers.
#pragma once

namespace veltrane::channels {

// Both converters span -10 V .. +10 V over the 16-bit count range: 32768 counts are full scale.
inline constexpr double kCountsPerFullScale = 32768.0;

inline constexpr int kChannelCount = 128;  // rows of the channel table and of a constants file

// Channels 0..63: the input converters, whose counts a data record carries.
inline constexpr int kConverterInputCount = 64;
// Channels 0..71: the inputs and the rows derived from them, shown in the live table and the
// chart and kept in the value history.
inline constexpr int kDisplayedChannelCount = 72;
// Channels 72..79: the output converters.
inline constexpr int kFirstOutputChannel = 72;
inline constexpr int kOutputChannelCount = 8;

// Inputs. Each heater's voltage is sensed on one input and its current, through a shunt, on
// another; all three heaters return through one input.
inline constexpr int kHeater1VoltsChannel = 43;
inline constexpr int kHeater1CurrentChannel = 16;
inline constexpr int kHeater2VoltsChannel = 44;
inline constexpr int kHeater2CurrentChannel = 8;
inline constexpr int kHeater3VoltsChannel = 41;
inline constexpr int kHeater3CurrentChannel = 18;
inline constexpr int kHeaterReturnChannel = 55;
inline constexpr int kRefrigeratorFlowChannel = 1;
inline constexpr int kRefrigerantTemperatureChannel = 5;
inline constexpr int kCellTemperatureChannel = 13;
inline constexpr int kCellCurrentChannel = 33;  // a data record also carries its converted value
inline constexpr int kGasSenseChannel = 63;

// Rows the scan computation derives.
inline constexpr int kInputPowerChannel = 64;  // sum of the ten power terms
inline constexpr int kPowerTerm6Channel = 65;
inline constexpr int kPowerTerm5Channel = 66;
inline constexpr int kTenScanMeanChannel = 67;
inline constexpr int kFiftyScanMeanChannel = 68;
inline constexpr int kJouleSumChannel = 69;  // JSumOfRun
inline constexpr int kFiftyScanSpreadChannel = 71;
inline constexpr int kUndisplayedResultChannel = 80;  // (V44 - V43) x V8, a current reading only

// Outputs: heaters 1, 2 and 3, and the cell current with its inverse, which the operator's
// InvertCellCurrent negates together. 77..79 are spare.
inline constexpr int kHeater1OutputChannel = 72;
inline constexpr int kCellCurrentOutputChannel = 73;
inline constexpr int kHeater2OutputChannel = 74;
inline constexpr int kHeater3OutputChannel = 75;
inline constexpr int kCellCurrentInverseOutputChannel = 76;

}  // namespace veltrane::channels
