// SPDX-License-Identifier: MIT
// The lock is an open file description's (F_OFD_SETLK): it holds against another program and
// against a second opening in this one, and goes with the descriptor's close.
#include "recording/recorded_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/host_io.h"
#include "platform/files/regular_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::recording {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Opens the file, making it when it is not there; `made` tells which.
int OpenOrMake(const std::filesystem::path& host_path, const std::string& dos_name, int access,
               bool& made) {
  files::RefuseWriteWithoutPermission(host_path, dos_name, access);
  const int fd = ::open(host_path.c_str(), access | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  made = fd >= 0;
  if (made) return fd;
  return files::OpenRegularFile(host_path, dos_name, access | O_CREAT, ErrorCode::PermissionDenied);
}

// Takes the only write lock on the whole file, or raises why it cannot.
void LockWhole(int fd, const std::filesystem::path& host_path, const std::string& dos_name) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return;
  if (errno != EAGAIN && errno != EACCES) throw files::HostError(errno, host_path, dos_name);
  throw RuntimeError(ErrorCode::Refused, dos_name, 0,
                     "another program is recording into it; nothing is recorded here");
}

// Opened, locked and, when it was made, its directory entry synced; closed again on failure.
int OpenLocked(const std::filesystem::path& host_path, const std::string& dos_name, int access) {
  bool made = false;
  const int fd = OpenOrMake(host_path, dos_name, access, made);
  try {
    LockWhole(fd, host_path, dos_name);
    if (made) files::SyncDirectoryEntry(host_path, dos_name);
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

}  // namespace

RecordedFile::RecordedFile(const std::filesystem::path& host_path, const std::string& dos_name,
                           int access)
    : fd_(OpenLocked(host_path, dos_name, access)), synced_on_signal_(fd_) {}

RecordedFile::~RecordedFile() { ::close(fd_); }

void RecordedFile::WriteWholeAt(std::int64_t offset, std::string_view bytes,
                                std::string_view dos_name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int error_number = wrote < 0 ? errno : ENOSPC;
      if (done > 0) [[maybe_unused]]
        const int taken_back = ::ftruncate(fd_, static_cast<off_t>(offset));
      throw files::HostError(error_number, {}, dos_name);
    }
    done += static_cast<std::size_t>(wrote);
  }
}

}  // namespace veltrane::recording
