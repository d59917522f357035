// SPDX-License-Identifier: MIT
// Random-access record files: read with pread, zeros past the end.
#include "platform/files/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/files/host_io.h"
#include "platform/files/regular_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::files {

using runtime::ErrorCode;
using runtime::RuntimeError;

namespace {

// Opens read-only first, so that a read-only data file replays; only a missing file is created,
// and its directory entry synced.
int OpenOrCreate(const std::filesystem::path& host_path, const std::string& dos_name) {
  try {
    return OpenRegularFile(host_path, dos_name, O_RDONLY, ErrorCode::PermissionDenied);
  } catch (const RuntimeError& error) {
    if (error.Code() != ErrorCode::FileNotFound) throw;
  }
  const int fd =
      OpenRegularFile(host_path, dos_name, O_RDONLY | O_CREAT, ErrorCode::PermissionDenied);
  try {
    SyncDirectoryEntry(host_path, dos_name);
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

// Where record `number` (1 or more) starts; nothing when that lies beyond any file the host can
// hold.
std::optional<off_t> RecordOffset(std::int64_t number, std::size_t record_length) {
  const auto length = static_cast<std::uint64_t>(record_length);
  const auto index = static_cast<std::uint64_t>(number - 1);
  const auto last_offset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  if (index > (last_offset - length) / length) return std::nullopt;
  return static_cast<off_t>(index * length);
}

}  // namespace

RecordFile::RecordFile(const std::filesystem::path& host_path, std::string dos_name,
                       std::size_t record_length)
    : dos_name_(std::move(dos_name)), record_length_(record_length) {
  if (record_length_ == 0)
    throw std::invalid_argument("a record file needs records of at least one byte");
  fd_ = OpenOrCreate(host_path, dos_name_);
}

RecordFile::~RecordFile() { ::close(fd_); }

void RecordFile::Read(std::int64_t number, std::span<std::uint8_t> buffer) const {
  if (buffer.size() != record_length_)
    throw std::invalid_argument("record buffer of the wrong length");
  if (number < 1) throw RuntimeError(ErrorCode::BadFileNumber, dos_name_);
  const std::optional<off_t> start = RecordOffset(number, record_length_);
  std::size_t done = 0;
  // Only what the file does not give is cleared: readers of whole files pass here for every block.
  const auto clear_rest = [&] {
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), std::uint8_t{0});
  };
  if (!start) return clear_rest();
  while (done < buffer.size()) {
    const off_t at = *start + static_cast<off_t>(done);
    const ssize_t got = ::pread(fd_, buffer.data() + done, buffer.size() - done, at);
    if (got == 0) return clear_rest();  // the end of the file: the rest reads as zero
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw RuntimeError(ErrorCode::DeviceIoError, dos_name_);
    done += static_cast<std::size_t>(got);
  }
}

std::int64_t RecordFile::ByteSize() const { return FileSize(fd_, dos_name_); }

std::int64_t RecordFile::RecordCount() const {
  const auto size = static_cast<std::uint64_t>(ByteSize());
  const auto length = static_cast<std::uint64_t>(record_length_);
  return static_cast<std::int64_t>((size + length - 1) / length);
}

}  // namespace veltrane::files
