// SPDX-License-Identifier: MIT
// Opening a file that must be an ordinary file (a data file, a constants file, a CSV): the type is
// checked before anything can block, so a named pipe or a device is refused instead of hanging.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

// The most a text file read whole may hold. A constants file is 1280 short lines and "LEV.DAT" a
// few thousand: a file beyond this is not one of them.
inline constexpr std::int64_t kTextFileLimit = 1 << 20;

// Opens `host_path` without waiting (O_NONBLOCK for the open only) with `flags` (O_RDONLY, perhaps
// O_CREAT), then checks what it opened. Returns the descriptor, in blocking mode again. Raises
// RuntimeError carrying `dos_name`: the host's error of the open; `for_directory` for a directory
// (saying it is one); Refused, saying what it is, for anything else that is not an ordinary file.
int OpenRegularFile(const std::filesystem::path& host_path, std::string_view dos_name, int flags,
                    runtime::ErrorCode for_directory);

// The size of an open ordinary file; Device I/O error when the host cannot tell.
std::int64_t FileSize(int fd, std::string_view dos_name);

// Refused, naming the file and its size, for a text file over `limit` bytes.
void RefuseOversizedText(std::int64_t size, std::int64_t limit, std::string_view dos_name);

}  // namespace veltrane::files
