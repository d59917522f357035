// SPDX-License-Identifier: MIT
// Files compared by what they are, not by how they are named.
#include "platform/files/same_file.h"

#include <sys/stat.h>

#include <string>

#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void RefuseOutputOntoInput(const std::filesystem::path& output, std::string_view output_name,
                           const std::filesystem::path& input, std::string_view input_name) {
  if (!IsSameFile(output, input)) return;
  // A device (standard output's /dev/null named twice, say) is no file to lose.
  struct stat status {};
  if (::stat(output.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return;
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, std::string(output_name), 0,
                              "is the input " + std::string(input_name) +
                                  " itself; an output must not replace what it reads");
}

}  // namespace veltrane::files
