// SPDX-License-Identifier: MIT
// Options several commands take alike: the output file, the records' times that choose records,
// and the settings of a replay.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "batch/replay.h"
#include "records/record_timestamp.h"

namespace veltrane::app::cli {

// -o/--output into `output`.
void AddOutputOption(CLI::App& command, std::string& output);

// --since, --until and --strict, as every command that reads data files takes them.
struct SelectionOptions {
  std::string since;
  std::string until;
  bool strict = false;

  void AddTo(CLI::App& command);
  // The first and the last second chosen, of those given.
  void Take(std::optional<records::CivilSeconds>& first,
            std::optional<records::CivilSeconds>& last) const;
};

// The data file, its constants, the replay's settings and range, as replay, plot and stats take
// them, into `options`; Take() adds what the option parser cannot put there itself.
class ReplaySettings {
 public:
  ReplaySettings(CLI::App& command, batch::ReplayOptions& options);
  ReplaySettings(const ReplaySettings&) = delete;
  ReplaySettings& operator=(const ReplaySettings&) = delete;

  void Take() const;

 private:
  batch::ReplayOptions& options_;
  std::int64_t count_ = 0;
  CLI::Option* count_option_ = nullptr;
  std::string refrig_power_;
  SelectionOptions selection_;
};

// Standard input cannot be both the data file and the constants file.
bool BothFromStandardInput(const batch::ReplayOptions& options);
inline constexpr const char* kBothFromStandardInput =
    "standard input can be DATAFILE or the --constants file, not both";

}  // namespace veltrane::app::cli
