// SPDX-License-Identifier: MIT
// The points of a run, kept until the run's time range is known: rows of a moment and a fixed
// number of values, read back once in the order they came. They stay in a buffer of bounded size;
// past it they go on to an unnamed file in $TMPDIR (/tmp without it), so that a run of any length
// needs the same memory and only the disk bounds it. The file has no name (or loses it at once,
// where the file system cannot make one without), so nothing is left behind.
#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

namespace veltrane::plot {

class PointSpool {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

  // Rows of `values` values each; at most `buffer_bytes` of them (at least one row) in memory.
  explicit PointSpool(std::size_t values, std::size_t buffer_bytes = kBufferBytes);
  ~PointSpool();
  PointSpool(const PointSpool&) = delete;
  PointSpool& operator=(const PointSpool&) = delete;

  // Raises RuntimeError naming the directory when the file cannot be made or written (a full
  // disk), saying that TMPDIR names another.
  void Append(double x, std::span<const float> values);

  // Calls take(x, values) for each row in the order appended, once: the spool is spent. Raises
  // RuntimeError when the file cannot be read back whole.
  template <typename Take>
  void ReadBack(Take&& take) {
    const std::size_t stride = values_ + 2;
    while (const std::size_t rows = NextRows()) {
      for (std::size_t row = 0; row < rows; ++row) {
        const float* const at = buffer_.data() + row * stride;
        double x = 0.0;
        std::memcpy(&x, at, sizeof x);
        take(x, std::span<const float>(at + 2, values_));
      }
    }
  }

 private:
  void Open();
  void WriteOut();
  // Fills the buffer with the next rows to read back (all of them from the file once there is
  // one); 0 at the end.
  std::size_t NextRows();
  [[noreturn]] void Fail(int error_number) const;

  std::size_t values_;
  std::size_t buffer_rows_;
  std::vector<float> buffer_;  // each row: the moment's 8 bytes in two floats' room, the values
  std::size_t rows_ = 0;
  std::size_t rows_read_ = 0;
  bool reading_ = false;
  std::filesystem::path directory_;
  int fd_ = -1;
};

}  // namespace veltrane::plot
