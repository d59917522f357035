// SPDX-License-Identifier: MIT
// The SHA-256 of a file's bytes, in lower-case hex: what a run log names a constants file by, so
// that the file a run used can be told from an edited copy of the same name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veltrane::recording {

// Raises RuntimeError carrying `dos_name`: the host's errors of the open and the read, Refused for
// what is not an ordinary file or is larger than a text file may be.
std::string Sha256OfFile(const std::filesystem::path& host_path, std::string_view dos_name);

}  // namespace veltrane::recording
