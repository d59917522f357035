// SPDX-License-Identifier: MIT
// An output that would replace one of the command's own inputs: refused before anything is read
// or written, whatever names (links, another spelling) lead to the same file.
#pragma once

#include <filesystem>
#include <string_view>

namespace veltrane::files {

// Whether both paths name the same file (the same device and inode, links followed); false when
// either does not exist.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Raises RuntimeError(Refused) naming both when `output` is the file `input` names.
void RefuseOutputOntoInput(const std::filesystem::path& output, std::string_view output_name,
                           const std::filesystem::path& input, std::string_view input_name);

}  // namespace veltrane::files
