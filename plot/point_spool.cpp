// SPDX-License-Identifier: MIT
#include "plot/point_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files/host_io.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::plot {

// Keeps rows of one double and a fixed number of floats in a bounded buffer, spills them to a
// temporary file when it fills, and hands them back in order. Append fills the buffer, WriteOut
// empties it, and Open makes the file at the first spill, so a run that fits never touches the
// disk. Reading reuses the same buffer, so every Append must come before the first NextRows. With
// 2 values a row takes 4 floats, 16 bytes, and the default 1 MiB holds 65536 rows.
PointSpool::PointSpool(std::size_t values, std::size_t buffer_bytes)
    : values_(values),
      buffer_rows_(std::max<std::size_t>(1, buffer_bytes / ((values + 2) * sizeof(float)))) {
  // Reserved, not filled: a short run touches only the pages its rows take.
  buffer_.reserve(buffer_rows_ * (values_ + 2));
}

PointSpool::~PointSpool() {
  if (fd_ >= 0) ::close(fd_);
}

void PointSpool::Append(double x, std::span<const float> values) {
  assert(values.size() == values_ && !reading_);
  // Spilling before the insert, not after it, leaves a run of exactly buffer_rows_ rows in memory
  // and never grows the buffer past its reservation.
  if (buffer_.size() == buffer_rows_ * (values_ + 2)) WriteOut();
  float moment[2];
  // The bytes are copied, not converted: a float would round the moment.
  std::memcpy(moment, &x, sizeof x);
  buffer_.insert(buffer_.end(), std::begin(moment), std::end(moment));
  buffer_.insert(buffer_.end(), values.begin(), values.end());
  ++rows_;
}

void PointSpool::Open() {
  const char* const tmpdir = std::getenv("TMPDIR");
  directory_ = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  fd_ = ::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  // A file system without unnamed files: a named one, gone from the directory at once.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno);
  std::string name = (directory_ / "veltrane-plot-XXXXXX").string();
  // mkostemp fills in the X's in place, so `name` holds the real path for the unlink.
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) Fail(errno);
  ::unlink(name.c_str());
}

void PointSpool::WriteOut() {
  if (fd_ < 0) Open();
  const char* const bytes = reinterpret_cast<const char*>(buffer_.data());
  const std::size_t size = buffer_.size() * sizeof(float);
  // A write may take only part of the bytes, so the loop goes on from `done`.
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::write(fd_, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) Fail(errno);
    done += static_cast<std::size_t>(wrote);
  }
  buffer_.clear();
}

std::size_t PointSpool::NextRows() {
  const std::size_t stride = values_ + 2;
  if (fd_ < 0) {
    // Without a file the buffer already holds every row: the first call hands them all over, the
    // second ends the loop.
    if (reading_) return 0;
    reading_ = true;
    return buffer_.size() / stride;
  }
  if (!reading_) {
    reading_ = true;
    // The unspilled tail must reach the file before the rewind, as the reads below overwrite the
    // buffer.
    if (!buffer_.empty()) WriteOut();
    if (::lseek(fd_, 0, SEEK_SET) != 0) Fail(errno);
  }
  // With 150000 rows and room for 65536, the calls give 65536, 65536, 18928 and then 0.
  const std::size_t rows = std::min(rows_ - rows_read_, buffer_rows_);
  buffer_.resize(rows * stride);
  char* const bytes = reinterpret_cast<char*>(buffer_.data());
  const std::size_t size = buffer_.size() * sizeof(float);
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = ::read(fd_, bytes + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno);
    if (got == 0) Fail(EIO);  // shorter than written
    done += static_cast<std::size_t>(got);
  }
  rows_read_ += rows;
  return rows;
}

void PointSpool::Fail(int error_number) const {
  // Named as a file in the directory, so that a missing directory is "Path not found".
  const runtime::RuntimeError error =
      files::HostError(error_number, directory_ / "spool", directory_.string());
  throw runtime::RuntimeError(error.Code(), directory_.string(), 0,
                              std::string(error.Message()) +
                                  " (plot spools the points of a long run there; TMPDIR names "
                                  "another directory)");
}

}  // namespace veltrane::plot
