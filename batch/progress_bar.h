// SPDX-License-Identifier: MIT
// A progress bar on standard error for long batch runs; it is drawn only on a terminal, so that
// logs and pipes stay clean.
#pragma once

#include <cstdint>
#include <cstdio>

namespace veltrane::batch {

// Long enough to deserve a progress bar: more than 10 000 records.
inline constexpr std::int64_t kProgressBarRecords = 10000;

class ProgressBar {
 public:
  // Draws on `terminal` (standard error when it is a terminal and `total` is more than
  // kProgressBarRecords, otherwise nothing at all).
  explicit ProgressBar(std::int64_t total);
  ProgressBar(std::int64_t total, std::FILE* terminal);
  // Erases the bar, so that a message after it starts on a clean line.
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `done` records of the total are behind; cheap unless the bar has moved on.
  void Update(std::int64_t done) {
    if (done >= next_redraw_) Redraw(done);
  }

 private:
  void Redraw(std::int64_t done);

  std::int64_t total_;
  std::FILE* terminal_;
  std::int64_t next_redraw_;
  int drawn_length_ = 0;  // of the last line drawn, its CR included
};

}  // namespace veltrane::batch
