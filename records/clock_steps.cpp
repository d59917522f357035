// SPDX-License-Identifier: MIT
#include "records/clock_steps.h"

#include <limits>

namespace veltrane::records {

std::int32_t RunClockOf(std::span<const std::uint8_t, kDataRecordLength> bytes) {
  constexpr std::size_t kClockAt = kDateLength + kTimeLength + kCommentLength;
  const auto bits = static_cast<std::uint32_t>(bytes[kClockAt]) |
                    static_cast<std::uint32_t>(bytes[kClockAt + 1]) << 8U |
                    static_cast<std::uint32_t>(bytes[kClockAt + 2]) << 16U |
                    static_cast<std::uint32_t>(bytes[kClockAt + 3]) << 24U;
  return static_cast<std::int32_t>(bits);
}

void ClockSteps::Take(std::int32_t clock) {
  if (records_++ > 0) ++counts_[std::int64_t{clock} - last_];
  last_ = clock;
}

std::optional<std::int64_t> ClockSteps::Most() const {
  std::optional<std::int64_t> most;
  std::int64_t most_count = 0;
  for (const auto& [step, count] : counts_) {
    if (count > most_count || (count == most_count && step < *most)) {
      most_count = count;
      most = step;
    }
  }
  return most;
}

std::int64_t ClockSteps::Others() const {
  const std::optional<std::int64_t> most = Most();
  return most ? records_ - 1 - counts_.at(*most) : 0;
}

std::optional<std::int16_t> DisplayIntervalOfStep(std::optional<std::int64_t> step) {
  if (!step || *step < 1 || *step > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(*step);
}

}  // namespace veltrane::records
