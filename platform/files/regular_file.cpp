// SPDX-License-Identifier: MIT
// Type checks on open descriptors: ordinary files only, sizes within bounds.
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/host_io.h"

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// OpenRegularFile calls this only once ordinary files have been returned and directories refused,
// so the last line covers whatever type is left.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& host_path, std::string_view dos_name, int flags,
                    ErrorCode for_directory) {
  RefuseWriteWithoutPermission(host_path, dos_name, flags);
  // O_NONBLOCK makes a read-only open of a pipe that has no writer return at once. O_NOCTTY keeps
  // a terminal from becoming the controlling one. The mode 0666, less the umask, counts only when
  // `flags` holds O_CREAT.
  const int fd = ::open(host_path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) throw HostError(errno, host_path, dos_name);
  struct stat status {};
  // Asking the descriptor, not the path, ties the type to the file just opened even if the name is
  // changed meanwhile.
  if (::fstat(fd, &status) != 0) {
    // Kept before close, which may overwrite errno.
    const int error_number = errno;
    ::close(fd);
    throw HostError(error_number, host_path, dos_name);
  }
  if (S_ISREG(status.st_mode)) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller now owns the descriptor and must close it; the paths that throw after the open
    // close it here.
    return fd;
  }
  ::close(fd);
  if (S_ISDIR(status.st_mode))
    throw RuntimeError(for_directory, std::string(dos_name), 0, "is a directory");
  throw RuntimeError(ErrorCode::Refused, std::string(dos_name), 0,
                     std::string("not an ordinary file but ") + KindOf(status.st_mode));
}

std::int64_t FileSize(int fd, std::string_view dos_name) {
  struct stat status {};
  if (::fstat(fd, &status) != 0)
    throw RuntimeError(ErrorCode::DeviceIoError, std::string(dos_name));
  return static_cast<std::int64_t>(status.st_size);
}

void RefuseOversizedText(std::int64_t size, std::int64_t limit, std::string_view dos_name) {
  // A size equal to the limit passes: with 1 << 20, 1048576 bytes are accepted and 1048577
  // refused.
  if (size <= limit) return;
  throw RuntimeError(ErrorCode::Refused, std::string(dos_name), 0,
                     "too large for a text file of this kind: " + std::to_string(size) +
                         " bytes (at most " + std::to_string(limit) + ")");
}

}  // namespace veltrane::files
