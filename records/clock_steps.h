// SPDX-License-Identifier: MIT
// The step of the run clock from one record to the next, as a file was recorded: one record a
// display interval, so the step most records have is the interval the file was made with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "records/data_record.h"

namespace veltrane::records {

// The run clock stored in a record's bytes. Inline: every record's is read.
inline std::int32_t RunClockOf(std::span<const std::uint8_t, kDataRecordLength> bytes) {
  constexpr std::size_t kClockAt = kDateLength + kTimeLength + kCommentLength;
  const auto bits = static_cast<std::uint32_t>(bytes[kClockAt]) |
                    static_cast<std::uint32_t>(bytes[kClockAt + 1]) << 8U |
                    static_cast<std::uint32_t>(bytes[kClockAt + 2]) << 16U |
                    static_cast<std::uint32_t>(bytes[kClockAt + 3]) << 24U;
  return static_cast<std::int32_t>(bits);
}

// The records a reader looks at to learn a file's step before it replays the file.
inline constexpr int kStepSampleRecords = 64;

class ClockSteps {
 public:
  // The run clock of the next record.
  void Take(std::int32_t clock);
  // The step most records have (the smaller of two as common); none before two records.
  std::optional<std::int64_t> Most() const;
  // Steps of another size than Most().
  std::int64_t Others() const;

 private:
  // The steps counted so far with the run of equal steps now going on, which is counted apart:
  // nearly every step is the one before it, and a map's lookup would be most of the cost.
  std::unordered_map<std::int64_t, std::int64_t> Counts() const;

  std::int64_t records_ = 0;
  std::int32_t last_ = 0;
  std::int64_t run_step_ = 0;
  std::int64_t run_length_ = 0;
  std::unordered_map<std::int64_t, std::int64_t> counts_;  // of the runs before the current
};

// The display interval a replay takes for a file of this step: the step itself when a recording
// can have it (1 to 32767 s), none otherwise.
std::optional<std::int16_t> DisplayIntervalOfStep(std::optional<std::int64_t> step);

}  // namespace veltrane::records
