// What a failed host call means in the runtime's terms, and stdio writes that raise it. Internal to
// the files library.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

// The runtime's error for `error_number` (an errno value) from a call on `host_path`. A missing
// entry is "Path not found" when the directory that should hold it is missing too, otherwise
// "File not found".
runtime::RuntimeError HostError(int error_number, const std::filesystem::path& host_path,
                                std::string_view dos_name);

// fwrite and fflush that raise HostError on failure ("Disk full" and the rest).
void WriteStream(std::FILE* stream, std::string_view bytes, const std::filesystem::path& host_path,
                 std::string_view dos_name);
void FlushStream(std::FILE* stream, const std::filesystem::path& host_path,
                 std::string_view dos_name);

// The names in a directory, in the order the directory gives them, without "." and "..".
std::vector<std::string> DirectoryEntries(const std::filesystem::path& directory,
                                          std::string_view dos_name);

// Wraps an open descriptor in a binary output stream; closes it and raises HostError on failure.
std::FILE* OutputStreamOf(int fd, const std::filesystem::path& host_path,
                          std::string_view dos_name);

}  // namespace veltrane::files
