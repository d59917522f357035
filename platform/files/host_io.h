// SPDX-License-Identifier: MIT
// What a failed host call means in the runtime's terms, and stdio writes that raise it. Every
// file failure of both programs goes through HostError: the one map from errno to a message.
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
// "File not found". Where the runtime's text would hide the cause (a directory, a loop of links, a
// read-only file system, a quota) the error carries the cause in words instead.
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

// Syncs the directory that holds `host_path`, so that a file just made there survives a power cut;
// raises HostError.
void SyncDirectoryEntry(const std::filesystem::path& host_path, std::string_view dos_name);

// A write past the process's file size limit (ulimit -f) fails with EFBIG, which the program
// reports, instead of ending the program with SIGXFSZ. Called once at start-up; the commands the
// program starts get the default action back.
void FailWritesPastFileSizeLimit();

// Root may write any file; the programs still keep to a file's mode, as the kernel does for root's
// execute access: an ordinary file that nobody may write (0444) is refused as it is for a user.
// Nothing for `flags` that only read, for another user, or for a path that is not an ordinary file.
void RefuseWriteWithoutPermission(const std::filesystem::path& host_path, std::string_view dos_name,
                                  int flags);

// Opens `host_path` for writing with `flags` added (O_CREAT, O_TRUNC) without waiting: a named pipe
// that nobody reads is "Disk not ready" at once instead of a program stuck in open(). The writes
// then block as usual. Raises HostError.
int OpenForWriting(const std::filesystem::path& host_path, std::string_view dos_name, int flags);

// Wraps an open descriptor in a binary output stream; closes it and raises HostError on failure.
std::FILE* OutputStreamOf(int fd, const std::filesystem::path& host_path,
                          std::string_view dos_name);

}  // namespace veltrane::files
