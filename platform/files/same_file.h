// SPDX-License-Identifier: MIT
// An output that would replace one of the command's own inputs: refused before anything is read
// or written, whatever names (links, another spelling) lead to the same file.
#pragma once

#include <filesystem>
#include <string_view>

namespace veltrane::files {

// Raises RuntimeError(Refused) naming both when `output` is the ordinary file `input` names (the
// same device and inode, links followed); nothing when either does not exist.
void RefuseOutputOntoInput(const std::filesystem::path& output, std::string_view output_name,
                           const std::filesystem::path& input, std::string_view input_name);

// The same for an input already open on `input_fd` (standard input redirected from a file).
void RefuseOutputOntoOpenInput(const std::filesystem::path& output, std::string_view output_name,
                               int input_fd, std::string_view input_name);

}  // namespace veltrane::files
