// SPDX-License-Identifier: MIT
#include "batch/output_names.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "batch/command_input.h"

namespace veltrane::batch {

namespace {

// Compares the requested outputs pair by pair and returns the first pair that would end up in one
// file. Names that exist but are not regular files are ruled out first, then existing files are
// compared by device and inode, and last the resolved paths, which also covers files not yet
// created.
bool IsDevice(const std::string& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Two names of one existing file, links followed.
bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool OneFile(const std::string& a, const std::string& b) {
  // Must come before the inode test, which would find /dev/null named twice to be one file.
  if (IsDevice(a) || IsDevice(b)) return false;
  if (SameExistingFile(a, b)) return true;
  std::error_code failed;
  const auto resolved = [&](const std::string& file) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(file, failed), failed);
  };
  // For outputs that do not exist yet the paths decide: "x/../a.csv" and "a.csv" resolve to the
  // same one.
  const std::filesystem::path first = resolved(a);
  const std::filesystem::path second = resolved(b);
  return !failed && first == second;
}

}  // namespace

std::optional<std::pair<NamedOutput, NamedOutput>> OutputsOfOneFile(
    const std::vector<NamedOutput>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string& file = outputs[i].file;
    if (file.empty() || IsStandardStream(file)) continue;
    // Starting after i takes each pair once: for three outputs 0-1, 0-2, 1-2.
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const std::string& other = outputs[j].file;
      if (other.empty() || IsStandardStream(other)) continue;
      if (OneFile(file, other)) return std::pair{outputs[i], outputs[j]};
    }
  }
  return std::nullopt;
}

}  // namespace veltrane::batch
