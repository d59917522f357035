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
  // Only this record's own bytes are taken back on a failure; every earlier record stays. Should
  // the taking back fail as well, the next opening refuses the file rather than write after a
  // partial record.
  file_.WriteWholeAt(records_ * static_cast<std::int64_t>(record_length_),
                     {reinterpret_cast<const char*>(record.data()), record.size()}, dos_name_);
  return ++records_;
}

void RecordAppender::Sync() {
  if (::fdatasync(file_.Fd()) != 0) throw files::HostError(errno, {}, dos_name_);
  synced_ = records_;
}

}  // namespace veltrane::recording
