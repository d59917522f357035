// SPDX-License-Identifier: MIT
#include "batch/progress_bar.h"

#include <unistd.h>

#include <limits>
#include <string>

namespace veltrane::batch {

namespace {

// Draws a one-line bar that overwrites itself by a carriage return and is wiped on destruction.
// Update compares the count with next_redraw_, so nearly all calls cost one comparison; kNever as
// that threshold turns drawing off.
constexpr int kBarWidth = 40;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

std::FILE* TerminalFor(std::int64_t total) {
  return total > kProgressBarRecords && ::isatty(STDERR_FILENO) == 1 ? stderr : nullptr;
}

}  // namespace

ProgressBar::ProgressBar(std::int64_t total) : ProgressBar(total, TerminalFor(total)) {}

// Without a terminal the threshold is out of reach, so Redraw never meets the null pointer; with
// one, 0 makes the first Update draw.
ProgressBar::ProgressBar(std::int64_t total, std::FILE* terminal)
    : total_(total), terminal_(terminal), next_redraw_(terminal == nullptr ? kNever : 0) {}

ProgressBar::~ProgressBar() {
  if (terminal_ == nullptr) return;
  std::fprintf(terminal_, "\r%*s\r", drawn_length_, "");
  std::fflush(terminal_);
}

// Redrawn at each whole per cent.
void ProgressBar::Redraw(std::int64_t done) {
  // Rounded down: of 20050 records, 200 give 0 per cent and 201 give 1, the count the rounded-up
  // threshold below names.
  const auto percent = static_cast<int>(done * 100 / total_);
  const int filled = percent * kBarWidth / 100;
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
  drawn_length_ =
      std::fprintf(terminal_, "\r[%s] %3d%%  %lld of %lld records", bar.c_str(), percent,
                   static_cast<long long>(done), static_cast<long long>(total_));
  std::fflush(terminal_);
  // The first count of the next per cent.
  next_redraw_ = percent >= 100 ? kNever : ((percent + 1) * total_ + 99) / 100;
}

}  // namespace veltrane::batch
