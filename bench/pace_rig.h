// SPDX-License-Identifier: MIT
// The rig the pace measures replay: the sample constants and, under the name Start Run opens, a
// simulated day of 100,000 records (a record every 0.6 ms at --time-scale 100000).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace veltrane::bench {

inline constexpr double kPaceTimeScale = 100000.0;
inline constexpr double kPaceDisplayInterval = 60.0;  // run clock seconds between records

// A directory of its own holding the rig; the caller removes it.
inline std::filesystem::path PaceRig(const std::string& data_tool, const std::string& examples) {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-pace-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  std::filesystem::path directory = pattern;  // not const: it is moved out when returned
  std::filesystem::copy_file(std::filesystem::path(examples) / "VTCONS.CON",
                             directory / "VTCONS.CON");
  const std::string simulate = "'" + data_tool + "' simulate '" +
                               (directory / "920601.dat").string() +
                               "' --records 100000 --seed 1 --constants '" +
                               (directory / "VTCONS.CON").string() + "' >/dev/null";
  if (std::system(simulate.c_str()) != 0) throw std::runtime_error("cannot simulate a data file");
  return directory;
}

}  // namespace veltrane::bench
