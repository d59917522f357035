// SPDX-License-Identifier: MIT
// Files compared by what they are, not by how they are named.
#include "platform/files/same_file.h"

#include <sys/stat.h>

#include <string>

#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

namespace {

// A device (standard output's /dev/null named twice, say) is no file to lose.
void RefuseWhenSameOrdinaryFile(const struct stat& output, std::string_view output_name,
                                const struct stat& input, std::string_view input_name) {
  // An inode number is unique only within its device, so both must match. Testing the type of the
  // output alone is enough, since by then the two are one file.
  if (output.st_dev != input.st_dev || output.st_ino != input.st_ino || !S_ISREG(output.st_mode))
    return;
  // The error carries the output's name; the input appears only in the message.
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, std::string(output_name), 0,
                              "is the input " + std::string(input_name) +
                                  " itself; an output must not replace what it reads");
}

}  // namespace

void RefuseOutputOntoInput(const std::filesystem::path& output, std::string_view output_name,
                           const std::filesystem::path& input, std::string_view input_name) {
  struct stat output_status {};
  struct stat input_status {};
  // stat follows symbolic links, and hard links share an inode, so either kind of alias is caught.
  // An output that does not exist yet fails here and passes unrefused.
  if (::stat(output.c_str(), &output_status) != 0 || ::stat(input.c_str(), &input_status) != 0)
    return;
  RefuseWhenSameOrdinaryFile(output_status, output_name, input_status, input_name);
}

void RefuseOutputOntoOpenInput(const std::filesystem::path& output, std::string_view output_name,
                               int input_fd, std::string_view input_name) {
  struct stat output_status {};
  struct stat input_status {};
  // The descriptor identifies the input, so no path is needed: with standard input redirected from
  // the same file that `output` names, both calls report one inode. `input_name` serves only the
  // message.
  if (::stat(output.c_str(), &output_status) != 0 || ::fstat(input_fd, &input_status) != 0) return;
  RefuseWhenSameOrdinaryFile(output_status, output_name, input_status, input_name);
}

}  // namespace veltrane::files
