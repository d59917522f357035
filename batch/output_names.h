// SPDX-License-Identifier: MIT
// A command's outputs, each of which must be a file of its own: two outputs under one name would
// leave only the one that finished last.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltrane::batch {

struct NamedOutput {
  std::string option;  // as the command line names it: "--csv"
  std::string file;    // empty: not asked for; "-": standard output
};

// The first two outputs that are one file: the same path once made absolute (".." and links
// resolved as far as the path exists), or one existing file under two names. Standard output and
// devices (/dev/null named twice) are never one file.
std::optional<std::pair<NamedOutput, NamedOutput>> OutputsOfOneFile(
    const std::vector<NamedOutput>& outputs);

}  // namespace veltrane::batch
