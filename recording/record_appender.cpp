// SPDX-License-Identifier: MIT
// Appending with pwrite at the end of the last whole record, syncing with fdatasync.
#include "recording/record_appender.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "platform/files/host_io.h"
#include "platform/files/regular_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::recording {

using runtime::ErrorCode;
using runtime::RuntimeError;

RecordAppender::RecordAppender(const std::filesystem::path& host_path, std::string dos_name,
                               std::size_t record_length)
    : file_(host_path, dos_name, O_WRONLY),
      dos_name_(std::move(dos_name)),
      record_length_(record_length) {
  if (record_length_ == 0) throw std::invalid_argument("records of at least one byte");
  const std::int64_t size = files::FileSize(file_.Fd(), dos_name_);
  const auto length = static_cast<std::int64_t>(record_length_);
  if (size % length != 0) {
    throw RuntimeError(ErrorCode::Refused, dos_name_, 0,
                       "holds " + std::to_string(size) + " bytes, not a whole number of " +
                           std::to_string(length) +
                           "-byte records; it is left as it is and not recorded into");
  }
  records_ = size / length;
  // What an earlier run left may still be only in the host's memory: it counts as kept once synced.
  Sync();
}

RecordAppender::~RecordAppender() = default;

std::int64_t RecordAppender::Append(std::span<const std::uint8_t> record) {
  if (record.size() != record_length_) throw std::invalid_argument("record of the wrong length");
  const auto start = static_cast<off_t>(records_ * static_cast<std::int64_t>(record_length_));
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t wrote = ::pwrite(file_.Fd(), record.data() + done, record.size() - done,
                                   start + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int error_number = wrote < 0 ? errno : ENOSPC;
      // Only this record's own bytes are taken back; every earlier record stays. Should that fail
      // as well, the next opening refuses the file rather than write after a partial record.
      if (done > 0) [[maybe_unused]]
        const int taken_back = ::ftruncate(file_.Fd(), start);
      throw files::HostError(error_number, {}, dos_name_);
    }
    done += static_cast<std::size_t>(wrote);
  }
  return ++records_;
}

void RecordAppender::Sync() {
  if (::fdatasync(file_.Fd()) != 0) throw files::HostError(errno, {}, dos_name_);
  synced_ = records_;
}

}  // namespace veltrane::recording
