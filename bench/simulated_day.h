// SPDX-License-Identifier: MIT
// A simulated day of a million records and the rig's constants, in a directory of their own made
// once for the benchmark process: the input of the batch tool's benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "channels/constants_file.h"
#include "platform/files/output_file.h"
#include "simulate/simulate.h"
#include "support/temp_directory.h"

namespace veltrane::bench {

inline constexpr std::int64_t kRecords = 1000000;

// The rig's constants and a simulated file in a directory of their own, made once for the process.
class SimulatedDay {
 public:
  SimulatedDay() {
    veltrane::channels::ChannelTable table;
    for (int channel = 0; channel < 64; ++channel) table[channel].ScaleFactor = 10.0F;
    veltrane::files::OutputFile constants(ConstantsFile(), "RIG.CON");
    constants.Write(veltrane::channels::ConstantsFileContent(table));
    constants.Commit();
    veltrane::simulate::SimulateDataFile({DataFile(), kRecords, 1, "", 60});
  }
  std::string DataFile() const { return (directory_ / "DAY.DAT").string(); }
  std::string ConstantsFile() const { return (directory_ / "RIG.CON").string(); }
  // A file of that name beside them, for outputs measured on the disk.
  std::string OutputFile(const std::string& name) const { return (directory_ / name).string(); }

 private:
  veltrane::testing::TempDirectory directory_;
};

inline const SimulatedDay& Day() {
  static const SimulatedDay day;
  return day;
}

}  // namespace veltrane::bench
