// SPDX-License-Identifier: MIT
// Appending with pwrite at the end of the last whole record, syncing with fdatasync. The lock is
// an open file description's (F_OFD_SETLK): it holds against another program and against a
// second opening in this one, and goes with the descriptor's close.
#include "recording/record_appender.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/files/host_io.h"
#include "platform/files/regular_file.h"
#include "platform/files/signal_cleanup.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::recording {

using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// Opens the file, making it when it is not there; `made` tells which.
int OpenOrMake(const std::filesystem::path& host_path, const std::string& dos_name, bool& made) {
  files::RefuseWriteWithoutPermission(host_path, dos_name, O_WRONLY);
  const int fd =
      ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  made = fd >= 0;
  if (made) return fd;
  return files::OpenRegularFile(host_path, dos_name, O_WRONLY | O_CREAT,
                                ErrorCode::PermissionDenied);
}

// Whether this descriptor now holds the only write lock on the whole file.
bool LockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

RecordAppender::RecordAppender(const std::filesystem::path& host_path, std::string dos_name,
                               std::size_t record_length)
    : dos_name_(std::move(dos_name)), record_length_(record_length) {
  if (record_length_ == 0) throw std::invalid_argument("records of at least one byte");
  bool made = false;
  fd_ = OpenOrMake(host_path, dos_name_, made);
  if (!LockWhole(fd_)) {
    const int error_number = errno;
    ::close(fd_);
    if (error_number != EAGAIN && error_number != EACCES)
      throw files::HostError(error_number, host_path, dos_name_);
    throw RuntimeError(ErrorCode::Refused, dos_name_, 0,
                       "another program is recording into it; nothing is recorded here");
  }
  const std::int64_t size = files::FileSize(fd_, dos_name_);
  const auto length = static_cast<std::int64_t>(record_length_);
  if (size % length != 0) {
    ::close(fd_);
    throw RuntimeError(ErrorCode::Refused, dos_name_, 0,
                       "holds " + std::to_string(size) + " bytes, not a whole number of " +
                           std::to_string(length) +
                           "-byte records; it is left as it is and not recorded into");
  }
  records_ = size / length;
  if (made) {
    try {
      files::SyncDirectoryEntry(host_path, dos_name_);
    } catch (...) {
      ::close(fd_);
      throw;
    }
  }
  synced_on_signal_ = std::make_unique<files::SyncedOnSignal>(fd_);
  // What an earlier run left may still be only in the host's memory: it counts as kept once synced.
  Sync();
}

RecordAppender::~RecordAppender() {
  synced_on_signal_.reset();
  ::close(fd_);
}

std::int64_t RecordAppender::Append(std::span<const std::uint8_t> record) {
  if (record.size() != record_length_) throw std::invalid_argument("record of the wrong length");
  const auto start = static_cast<off_t>(records_ * static_cast<std::int64_t>(record_length_));
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t wrote =
        ::pwrite(fd_, record.data() + done, record.size() - done, start + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int error_number = wrote < 0 ? errno : ENOSPC;
      // Only this record's own bytes are taken back; every earlier record stays. Should that fail
      // as well, the next opening refuses the file rather than write after a partial record.
      if (done > 0) [[maybe_unused]]
        const int taken_back = ::ftruncate(fd_, start);
      throw files::HostError(error_number, {}, dos_name_);
    }
    done += static_cast<std::size_t>(wrote);
  }
  return ++records_;
}

void RecordAppender::Sync() {
  if (::fdatasync(fd_) != 0) throw files::HostError(errno, {}, dos_name_);
  synced_ = records_;
}

}  // namespace veltrane::recording
